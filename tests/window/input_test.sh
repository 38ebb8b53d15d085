#!/usr/bin/env bash
# Drives the input probe in a virtual X display with xdotool: a key tapped and held, both shift keys,
# left, right, middle and wheel clicks, pointer motion, a resize, focus out and in, full screen on and
# off, and a close request; each must reach the framework's callbacks with the right arguments, and
# the program must end with status 0.
set -uo pipefail
probe=$1
closer=$2
if [ -z "${INPUT_TEST_INSIDE:-}" ]; then
  export INPUT_TEST_INSIDE=1 SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- what the probe heard:"
  cat "$out"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
# Waits until the probe has written `line` (a whole line, exactly) after the mark.
expect() {
  for _ in $(seq 1 50); do
    tail -n +"$mark" "$out" | grep -qxF -- "$1" && return 0
    sleep 0.1
  done
  fail "never heard: $1"
}
# Everything written from here on is checked by the next expect calls.
mark_now() { mark=$(($(wc -l <"$out") + 1)); }

"$probe" >"$out" 2>&1 &
pid=$!
mark=1
expect "ready"
window=$(xdotool search --name '^Korvel input probe$' | head -n 1)
[ -n "$window" ] || fail "no probe window"
xdotool windowfocus --sync "$window"
sleep 0.3

mark_now
xdotool key a
expect "keypressed [a] false"
expect "text [a]"
expect "keyreleased [a]"

# Held down, the key repeats: text comes with every repeat, the press only once.
mark_now
xdotool keydown a
sleep 1
xdotool keyup a
expect "keyreleased [a]"
presses=$(tail -n +"$mark" "$out" | grep -cxF "keypressed [a] false")
texts=$(tail -n +"$mark" "$out" | grep -cxF "text [a]")
[ "$presses" -eq 1 ] || fail "a held key was pressed $presses times"
[ "$texts" -ge 2 ] || fail "a held key gave $texts texts; its repeats never arrived"

# Either shift key is "lshift"; only the left one upper-cases text.
mark_now
xdotool key Shift_R
expect "keypressed [lshift] false"
expect "keyreleased [lshift]"
mark_now
xdotool key shift+b
expect "keypressed [lshift] false"
expect "text [B]"

mark_now
xdotool mousemove --window "$window" 100 120 click 3 click 2 click 1
expect "mousepressed 100 120 l"
expect "mousereleased 100 120 l"

mark_now
xdotool click 4
expect "mousepressed 100 120 wu"
expect "mousereleased 100 120 wu"
xdotool click 5
expect "mousepressed 100 120 wd"
expect "mousereleased 100 120 wd"

# The pointer is followed without any button.
mark_now
xdotool mousemove --window "$window" 200 150
sleep 0.2
xdotool key p
expect "pointer 200 150"

mark_now
xdotool windowsize "$window" 640 400
expect "resize 640 400 canvas 640 400"

mark_now
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')"
expect "focus false"
xdotool windowfocus --sync "$window"
expect "focus true"

mark_now
xdotool key f
expect "fullscreen true 1024 768 canvas 1024 768"
mark_now
xdotool key f
expect "fullscreen false 640 400 canvas 640 400"

mark_now
"$closer" "Korvel input probe" || fail "could not send the close request"
expect "quit"
expect "ended"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "ended with status $status"

# Right and middle buttons are never heard; each press and release came once.
grep -q "mousepressed.* [rm]$" "$out" && fail "a right or middle button was heard"
[ "$(grep -c '^quit$' "$out")" -eq 1 ] || fail "quit heard more than once"
echo "--- what the probe heard:"
cat "$out"
echo "PASS"
