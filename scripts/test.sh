#!/usr/bin/env bash
# Installs what is needed, checks that includes keep to their layers and that the code is formatted and
# lint-free, builds, runs every test (a tool the window tests need that is missing fails the run), then
# again under AddressSanitizer and UndefinedBehaviorSanitizer all but the window tests: unit, end-to-end,
# mixer and the replay of every saved fuzz input. Last, the mixer tests, where the event thread, the sound
# device's thread and the streamed voices' readers meet, under ThreadSanitizer: a race, a lock order
# inversion or a thread that ended and was never joined fails the run.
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

# Only the mixer tests and what they link are built: besides the event thread, the game's threads are the
# sound device's and the streamed voices' readers, all of them the mixer's.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON -DKORVEL_TSAN=ON \
  -DKORVEL_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target mixer_tests
# Any report ends the test with a failing status, gtest's verdict notwithstanding; a thread never joined
# is reported at exit, if it has ended by then. gcc 12's runtime dies with "unexpected memory mapping"
# where the kernel randomizes mappings over more bits than it expects (vm.mmap_rnd_bits above 28, as newer
# kernels set), so the tests run with address randomization off, which changes nothing else they check.
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1:exitcode=66:report_thread_leaks=1:second_deadlock_stack=1 \
  setarch "$(uname -m)" -R ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 600 -L mixer)

