#!/usr/bin/env bash
# A start that fails on a display the game cannot draw on leaves its error box up. A signal to the game
# then ends the box and every process the game made within 2 seconds, orphans included; a box the player
# closes ends the game with status 0; INT, QUIT and HUP that the launcher ignored leave box and game alone.
# A TERM or INT at any moment of such a start, before the box is up too, ends the game by that signal
# within a second, leaving nothing behind.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" error-box

# Eight bits a pixel: no renderer serves it, so the start fails with the box up.
in_display 1024x768x8 "$0" "$korvel"

source "$(dirname "$0")/game_processes.sh"
# The id of the window titled Error, if there is one. SDL names the box in a way xdotool does not read.
error_box() { xwininfo -name Error 2>/dev/null | awk '/Window id:/ {print $4}'; }
# Also that no box is left on the display.
box_ends_with() {
  ends_with "$@"
  [ -z "$(error_box)" ] || fail "a box is still on the display"
}

# case: how the box is ended | the game's status after it. "ignored": the game started with INT, QUIT and
# HUP ignored is sent them, then TERM.
cases="TERM 143
INT 130
KILL 137
closed 0
ignored 143"
while read -r case expected; do
  if [ "$case" = ignored ]; then launch INT QUIT HUP; else launch; fi
  for _ in $(seq 1 100); do
    box=$(error_box)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no box titled Error (the X server needs fonts for it: xfonts-base)"
  tree=$(marked)
  if [ "$case" = closed ]; then
    # Its one button sits in the middle near the bottom, how near depends on the font: clicks climb up
    # the middle until one lands on it.
    info=$(xwininfo -id "$box")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    for up in $(seq 6 4 60); do
      xdotool mousemove --window "$box" $((width / 2)) $((height - up)) click 1
      sleep 0.05
      [ -z "$(error_box)" ] && break
    done
  elif [ "$case" = ignored ]; then
    for name in INT QUIT HUP; do kill -"$name" "$pid"; done
    sleep 0.5
    alive "$pid" || fail "the game ended by a signal its launcher ignored"
    [ -n "$(error_box)" ] || fail "the box went on a signal the launcher ignored"
    kill -TERM "$pid"
  else
    kill -"$case" "$pid"
  fi
  sent=$(now_ms)
  box_ends_with 2000 "$expected"
  echo "$case: the game ended ${took} ms later with status $status, nothing left of its processes ${tree% }"
done <<<"$cases"

# The same signals at moments spread over the start: before SDL runs, while the video starts and fails,
# while the box's process is made and set up.
for signal in TERM:143 INT:130; do
  name=${signal%:*}
  slowest=0
  for delay in 0 10 25 50 75 100 150 200 300; do
    case="$name ${delay} ms after launch"
    launch
    [ "$delay" -gt 0 ] && sleep "$(printf '0.%03d' "$delay")"
    kill -"$name" "$pid"
    sent=$(now_ms)
    box_ends_with 1000 "${signal#*:}"
    [ "$took" -gt "$slowest" ] && slowest=$took
  done
  echo "$name from 0 to 300 ms after launch: status ${signal#*:} each time, ended within ${slowest} ms"
done
echo "PASS"
