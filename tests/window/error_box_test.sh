#!/usr/bin/env bash
# A start that fails on a display the game cannot draw on leaves its error box up. A signal to the game
# then ends the box and every process the game made, orphans included; a box the player closes ends the
# game with status 0; INT, QUIT and HUP that the launcher ignored leave box and game alone. A TERM or INT at
# any moment of such a start, before the box is up too, ends the game by that signal, leaving nothing
# behind. Each end comes within end_deadline_ms, which a loaded machine meets.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" error-box

# Eight bits a pixel: no renderer serves it, so the start fails with the box up.
in_display 1024x768x8 "$0" "$korvel"

source "$(dirname "$0")/game_processes.sh"

# case: how the box is ended | the game's status after it. "ignored": the game started with INT, QUIT and
# HUP ignored is sent them, then TERM.
cases="TERM 143
INT 130
KILL 137
closed 0
ignored 143"
while read -r case expected; do
  if [ "$case" = ignored ]; then launch INT QUIT HUP; else launch; fi
  wait_for_box
  tree=$(marked)
  if [ "$case" = closed ]; then
    click_box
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
  box_ends_with "$expected"
  echo "$case: the game ended with status $status, nothing left of its processes ${tree% }"
done <<<"$cases"

# The same signals at moments spread over the start: before SDL runs, while the video starts and fails,
# while the box's process is made and set up.
for signal in TERM:143 INT:130; do
  name=${signal%:*}
  for delay in 0 10 25 50 75 100 150 200 300; do
    case="$name ${delay} ms after launch"
    launch
    [ "$delay" -gt 0 ] && sleep "$(printf '0.%03d' "$delay")"
    kill -"$name" "$pid"
    sent=$(now_ms)
    box_ends_with "${signal#*:}"
  done
  echo "$name from 0 to 300 ms after launch: status ${signal#*:} each time, nothing left"
done
echo "PASS"
