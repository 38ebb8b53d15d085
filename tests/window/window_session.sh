#!/usr/bin/env bash
# The part of the window test that runs inside the X display.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
korvel=$1
closer=$2
out=$3
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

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
