#!/usr/bin/env bash
# Runs the shipped game in a virtual X display: the window, its title and size, still running after
# 3 seconds, a screenshot, then a close request that ends the process with status 0.
# Usage: window_test.sh <korvel> <close_window>
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" .
closer=$(realpath "$2")
in_display 1024x768x24 "$0" "$korvel" "$closer"

# Started from another folder: the game must still find its assets beside the executable.
cd /
"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!

window=$(wait_for_window Korvel 100)
[ -n "$window" ] || fail "no window titled Korvel"

info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
[ "$width" = 800 ] && [ "$height" = 480 ] || fail "client area is ${width}x${height}, not 800x480"

sleep 3
kill -0 "$pid" 2>/dev/null || fail "the game ended within 3 seconds"
import -window "$window" "$out/screenshot.png" || fail "no screenshot"
echo "screenshot: $out/screenshot.png"

close_game "$closer" "$pid"
grep -q . "$out/stderr.txt" && { echo "stderr:"; cat "$out/stderr.txt"; }
echo "PASS"
