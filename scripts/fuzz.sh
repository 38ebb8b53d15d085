#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each, all at once, for the given number of seconds
# (default 60), starting from the seed corpus in fuzz/corpus. Each target fuzzes in a child process that
# libFuzzer restarts after a crash, a timeout or a memory blow-up, so one run collects every finding, not
# just the first. Findings land in build-fuzz/findings/<target>; the script fails when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
bash scripts/setup.sh clang-16 libclang-rt-16-dev

build=$PWD/build-fuzz
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null
targets=(fuzz_manifest fuzz_assets fuzz_folder)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Inputs are small: the asset and folder targets make megabytes from a size an input declares, and a
# game folder of a manifest and a few files needs more than libFuzzer's default 4 KiB.
declare -A sizes=([fuzz_manifest]=4096 [fuzz_assets]=65536 [fuzz_folder]=65536)

# Stack traces with names when a symbolizer is installed.
symbolizer=$(command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

# The targets' working folders and libFuzzer's own: a child that dies on a finding leaves its folder.
scratch=$(mktemp -d -p /dev/shm korvel-fuzz.XXXXXX 2>/dev/null || mktemp -d)
# Findings of earlier runs stay where they are; this run counts only what is newer than this mark.
touch "$scratch/started"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

for t in "${targets[@]}"; do
  # The working corpus grows across runs; the seeds are merged in each time.
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$scratch/$t"
  cp -n fuzz/corpus/"$t"/* "$build/corpus/$t/" || true
  dict=()
  # Absolute: a target may change its working folder before libFuzzer reads the file.
  [ -f "fuzz/$t.dict" ] && dict=(-dict="$PWD/fuzz/$t.dict")
  TMPDIR="$scratch/$t" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$t" "$build/corpus/$t" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${sizes[$t]}" "${dict[@]}" \
    -artifact_prefix="$build/findings/$t/" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

declare -A exits
for i in "${!targets[@]}"; do
  exits[${targets[$i]}]=0
  wait "${pids[$i]}" || exits[${targets[$i]}]=$?
done
pids=()

status=0
for t in "${targets[@]}"; do
  # Runs from the last progress line, "#<runs>: cov: ...". Its coverage counts what each child reported
  # anew and does not match a replay, so the corpus is measured on its own: merged into an empty folder,
  # which survives inputs that crash.
  last=$(grep -E '^#[0-9]+: cov:' "$build/$t.log" | tail -n 1 || true)
  runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  mkdir -p "$scratch/$t-merged"
  merged=$(TMPDIR="$scratch/$t" "$build/fuzz/$t" -merge=1 "$scratch/$t-merged" "$build/corpus/$t" -timeout=10 \
    -rss_limit_mb=2048 -max_len="${sizes[$t]}" -artifact_prefix="$scratch/$t-merge-" 2>&1 |
    grep 'MERGE-OUTER: .* new coverage edges' | tail -n 1 || true)
  ft=$(sed -E 's/.* with ([0-9]+) new features.*/\1/' <<<"$merged")
  cov=$(sed -E 's/.* ([0-9]+) new coverage edges.*/\1/' <<<"$merged")
  found=()
  for kind in crash leak timeout oom; do
    n=$(find "$build/findings/$t" -name "$kind-*" -newer "$scratch/started" | wc -l)
    [ "$n" -gt 0 ] && found+=("$n $kind")
  done
  if [ -z "$last" ]; then
    result="DID NOT RUN, exit status ${exits[$t]} (see $build/$t.log)"
    status=1
  elif [ ${#found[@]} -eq 0 ]; then
    result=clean
  else
    result="FINDINGS: $(IFS=,; echo "${found[*]}") (in $build/findings/$t, log $build/$t.log)"
    status=1
  fi
  echo "$t: $result; ${runs:-?} runs, coverage ${cov:-?} edges, ${ft:-?} features;" \
    "corpus $(find "$build/corpus/$t" -type f | wc -l) files, $(du -sk "$build/corpus/$t" | cut -f1) KiB"
done
exit $status
