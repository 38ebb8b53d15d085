#!/usr/bin/env bash
# Makes the running game's window huge, as any X client may where no window manager runs: after each size
# the game must still be running and its resident memory must have stayed under the limit; then a close
# request must still end it with status 0.
# Usage: huge_window_test.sh <korvel> <close_window> [limit in MB, default 200]
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" huge-window
closer=$(realpath "$2")
limit_mb=${3:-200}

in_display 1024x768x24 "$0" "$korvel" "$closer" "$limit_mb"

"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
window=$(wait_for_window Korvel 100)
[ -n "$window" ] || fail "no window titled Korvel"
sleep 1
limit_kb=$((limit_mb * 1024))
check_peak "before any resize"
echo "before: $peak MB at most"

for size in 16384x16384 32767x32767; do
  xdotool windowsize "$window" "${size%x*}" "${size#*x}" || fail "xdotool could not resize the window"
  # Watched for 3 seconds, long enough for a game that grows with the window to grow by gigabytes.
  watch_memory 3 "after the window was made $size"
  check_peak "after the window was made $size"
  echo "made $size: $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}') shown, $peak MB at most"
done

close_game "$closer" "$pid"
pid=""
echo "PASS"
