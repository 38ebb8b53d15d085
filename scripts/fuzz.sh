#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each, all at once, for the given number of seconds
# (default 60), starting from the seed corpus in fuzz/corpus. Findings land in build-fuzz/findings/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
bash scripts/setup.sh clang-16 libclang-rt-16-dev

build=$PWD/build-fuzz
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null
targets=(fuzz_manifest fuzz_assets)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Stack traces with names when a symbolizer is installed.
symbolizer=$(command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

pids=()
for t in "${targets[@]}"; do
  # The working corpus grows across runs; the seeds are merged in each time.
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  cp -n fuzz/corpus/"$t"/* "$build/corpus/$t/" || true
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$t" "$build/corpus/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t/" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FINDING (see $build/$t.log)"; status=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || true)
  echo "$t: $result; ${execs:-?} runs, ${speed:-?} per second; corpus $(ls "$build/corpus/$t" | wc -l) files," \
    "$(du -sk "$build/corpus/$t" | cut -f1) KiB"
done
exit $status
