#!/usr/bin/env bash
# A start that succeeds, and the game it gives: a TERM or INT at any moment of the start ends the game by
# that signal, and one to the running game closes it and then ends it by that signal, as a program that
# never caught it would end, leaving nothing behind (within end_deadline_ms, which a loaded machine meets;
# bench/signal_reaction.sh measures how long it takes). A game started with INT, QUIT and HUP
# ignored keeps them ignored at every moment, and TERM still ends it.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" signal
in_display 1024x768x24 "$0" "$korvel"
source "$(dirname "$0")/game_processes.sh"

# From launch through SDL's start, the window's opening and the game's first loading, then to the game
# running a second after its window showed.
for signal in TERM:143 INT:130; do
  name=${signal%:*}
  for delay in 0 10 25 50 75 100 150 200 300 running; do
    case="$name ${delay} ms after launch"
    launch
    if [ "$delay" = running ]; then
      case="$name to the running game"
      [ -n "$(wait_for_window Korvel 100)" ] || fail "no window titled Korvel"
      sleep 1
      alive "$pid" || fail "the game ended by itself"
    elif [ "$delay" -gt 0 ]; then
      sleep "$(printf '0.%03d' "$delay")"
    fi
    kill -"$name" "$pid"
    sent=$(now_ms)
    ends_with "${signal#*:}"
  done
  echo "$name from 0 to 300 ms after launch and to the running game: status ${signal#*:} each time," \
    "nothing left"
done

# As a script's `korvel &` starts it (INT ignored) or nohup (HUP): the launcher's choice stands.
for delay in 0 25 50 100 200 300 running; do
  case="INT, QUIT and HUP ignored by the launcher, sent ${delay} ms after launch"
  launch INT QUIT HUP
  if [ "$delay" = running ]; then
    case="INT, QUIT and HUP ignored by the launcher, sent to the running game"
    [ -n "$(wait_for_window Korvel 100)" ] || fail "no window titled Korvel"
    sleep 1
  elif [ "$delay" -gt 0 ]; then
    sleep "$(printf '0.%03d' "$delay")"
  fi
  for name in INT QUIT HUP; do kill -"$name" "$pid"; done
  # A game that took them would be gone by now, even a running one, which ends at its next frame.
  sleep 0.5
  alive "$pid" || fail "the game ended by a signal its launcher ignored"
  kill -TERM "$pid"
  sent=$(now_ms)
  ends_with 143
done
echo "INT, QUIT and HUP ignored by the launcher: ignored from 0 ms after launch to the running game;" \
  "TERM then ended it with status 143"
echo "PASS"
