#!/usr/bin/env bash
# Started where no window can show, the game says so on stderr and ends by itself within 2 seconds, as
# any failed start does, instead of playing on where nobody can see it.
set -uo pipefail
korvel=$(realpath "$1")
out=${WINDOW_TEST_OUT:-$(dirname "$korvel")/../window-test}/no-display
mkdir -p "$out" || exit 1
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

now_ms() { date +%s%3N; }
start=$(now_ms)
"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - start)) -lt 2000 ]; do
  sleep 0.02
done
if kill -0 "$pid" 2>/dev/null; then
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  echo "FAIL: still running 2 s after it started without a display"
  exit 1
fi
wait "$pid"
status=$?
echo "ended with status $status after $(($(now_ms) - start)) ms"
echo "stderr:"
cat "$out/stderr.txt"
[ "$status" -eq 0 ] || { echo "FAIL: ended with status $status, not 0 as a failed start does"; exit 1; }
grep -q "Could not start the video system" "$out/stderr.txt" || { echo "FAIL: no error on stderr"; exit 1; }
echo "PASS"
