#!/usr/bin/env bash
# Installs what is needed, checks that includes keep to their layers and that the code is formatted and
# lint-free, builds, runs every test (a tool the window tests need that is missing fails the run), then
# again under AddressSanitizer and UndefinedBehaviorSanitizer all but the window tests: unit, end-to-end,
# mixer and the replay of every saved fuzz input.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-layers.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON -DKORVEL_REQUIRE_WINDOW_TESTS=ON
bash scripts/check-style.sh build
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVEL_WERROR=ON -DKORVEL_SANITIZE=ON -DKORVEL_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" --timeout 1200 -L 'unit|e2e|mixer|fuzz')
