#!/usr/bin/env bash
# Makes the running game's window huge, as any X client may where no window manager runs: after each size
# the game must still be running and its resident memory must have stayed under the limit; then a close
# request must still end it with status 0.
# Usage: huge_window_test.sh <korvel> <close_window> [limit in MB, default 200]
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
korvel=$(realpath "$1")
closer=$(realpath "$2")
limit_mb=${3:-200}
out=${WINDOW_TEST_OUT:-$(dirname "$korvel")/../window-test}/huge-window
mkdir -p "$out" || exit 1
export SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

in_display 1024x768x24 "$0" "$korvel" "$closer" "$limit_mb"

pid=""
fail() {
  echo "FAIL: $*"
  echo "stderr:"
  tail -n 20 "$out/stderr.txt"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}
# A field of /proc/<pid>/status, in kB.
status_kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$pid/status" 2>/dev/null; }

"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
window=$(wait_for_window Korvel 100)
[ -n "$window" ] || fail "no window titled Korvel"
sleep 1
echo "before: $(($(status_kb VmHWM) / 1024)) MB at most"

limit_kb=$((limit_mb * 1024))
for size in 16384x16384 32767x32767; do
  xdotool windowsize "$window" "${size%x*}" "${size#*x}" || fail "xdotool could not resize the window"
  # Watched for 3 seconds, long enough for a game that grows with the window to grow by gigabytes; it is
  # stopped at the limit, so the machine never holds them.
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended after the window was made $size"
    rss=$(status_kb VmRSS)
    [ "${rss:-0}" -lt "$limit_kb" ] || fail "holds $((rss / 1024)) MB after the window was made $size"
    sleep 0.02
  done
  peak=$(status_kb VmHWM)
  [ "${peak:-0}" -lt "$limit_kb" ] || fail "held $((peak / 1024)) MB at most after the window was made $size"
  echo "made $size: $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}') shown," \
    "$((peak / 1024)) MB at most"
done

close_game "$closer" "$pid"
pid=""
echo "PASS"
