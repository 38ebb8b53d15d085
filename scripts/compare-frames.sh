#!/usr/bin/env bash
# Shows that two builds paint every frame alike: the hash of each frame of the story and of four seeded
# random players (bench/frame_hashes.cpp), from <rev-a> and from <rev-b> or else the working tree.
#
#   scripts/compare-frames.sh <rev-a> [<rev-b>]
#
# Each revision is built (Release, only the hashing program and what it needs) from a git worktree of its
# own, with this tree's bench/frame_hashes.cpp put in, so that both sides hash the same way. Builds of a
# commit are kept in build-frames/ and used again; RANDOM_FRAMES sets each random player's length (3000)
# and JOBS the build's parallel jobs (4). Exits 1 when any frame differs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=$root/build-frames
tool=$root/bench/frame_hashes.cpp
frames=${RANDOM_FRAMES:-3000}
jobs=${JOBS:-4}
(($# >= 1 && $# <= 2)) || {
  echo "usage: $0 <rev-a> [<rev-b>]" >&2
  exit 2
}
mkdir -p "$cache"
toolSum=$(sha1sum "$tool" | cut -c1-12)

# Configures and builds the program in `$2` from the sources in `$1`.
build() {
  [[ $1 == "$root" ]] || cp "$tool" "$1/bench/frame_hashes.cpp"
  if ! grep -q korvel_frame_hashes "$1/bench/CMakeLists.txt"; then
    cat >>"$1/bench/CMakeLists.txt" <<'EOF'
add_executable(korvel_frame_hashes frame_hashes.cpp)
target_link_libraries(korvel_frame_hashes PRIVATE korvel_testkit)
if(TARGET korvel_assets)
  add_dependencies(korvel_frame_hashes korvel_assets)
endif()
EOF
  fi
  if ! cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=ON -DKORVEL_BENCH=ON >"$2.log" 2>&1 ||
    ! cmake --build "$2" -j"$jobs" --target korvel_frame_hashes >>"$2.log" 2>&1; then
    echo "compare-frames: the build failed; see $2.log" >&2
    exit 2
  fi
}

# Sets `program` to the hashing program built from revision `$1`, or from the working tree when empty.
programFor() {
  local dir
  if [[ -z $1 ]]; then
    # The working tree as it stands, uncommitted edits included; its build is kept and brought up to date.
    dir=$cache/worktree
    build "$root" "$dir"
  else
    local sha
    sha=$(git rev-parse --verify "$1^{commit}")
    dir=$cache/$sha-$toolSum
    if [[ ! -x $dir/bench/korvel_frame_hashes ]]; then
      local tree=$cache/src-$sha
      git worktree remove --force "$tree" 2>/dev/null || true
      git worktree add --detach "$tree" "$sha" >/dev/null 2>&1
      build "$tree" "$dir"
      git worktree remove --force "$tree"
    fi
  fi
  program=$dir/bench/korvel_frame_hashes
}

run() {
  local start=$SECONDS
  programFor "$1"
  "$program" "$frames" >"$2"
  echo "compare-frames: ${1:-working tree}: $(wc -l <"$2") frames ($(awk '{print $1}' "$2" | uniq -c |
    awk '{printf "%s%s %s", sep, $2, $1; sep=", "}')), $((SECONDS - start)) s"
}

a=$(mktemp)
b=$(mktemp)
trap 'rm -f "$a" "$b"' EXIT
run "$1" "$a"
run "${2:-}" "$b"
if cmp -s "$a" "$b"; then
  echo "compare-frames: every frame alike"
  exit 0
fi
# The first line that differs, or the first that one side lacks.
line=$(awk 'NR == FNR { a[FNR] = $0; n = FNR; next }
  $0 != a[FNR] { print FNR; found = 1; exit }
  END { if (!found) print FNR + 1 }' "$a" "$b")
echo "compare-frames: the frames differ, first at line $line:" >&2
echo "  ${1}: $(sed -n "${line}p" "$a")" >&2
echo "  ${2:-working tree}: $(sed -n "${line}p" "$b")" >&2
exit 1
