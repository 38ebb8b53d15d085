#!/usr/bin/env bash
# Fails when a tracked C++ file differs from .clang-format, or when clang-tidy (.clang-tidy) finds
# anything in src/. Needs a configured build folder for the compile commands (default: build).
# The formatter is pinned to Debian's clang-format 14; the linter is clang-tidy 16, the first Debian
# ships that reads std::source_location in this compiler's library.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
clang-format-14 --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as .clang-format has them"

sources=$(git ls-files 'src/*.cpp' | wc -l)
run-clang-tidy-16 -quiet -p "$build" -j"$(nproc)" "^$PWD/src/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "lint: clang-tidy found the above (full output in $build/clang-tidy.log)"
  exit 1
}
echo "lint: clang-tidy clean over $sources files"
