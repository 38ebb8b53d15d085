#!/usr/bin/env bash
# Kills the X server under the running game, ten times over: each time the game must end by itself (within
# end_deadline_ms, which a loaded machine meets) instead of hanging on the dead connection.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" lost-display

if [ -z "${KORVEL_IN_XVFB:-}" ]; then
  export KORVEL_IN_XVFB=1
  for run in $(seq 1 10); do
    # A display number of its own each time: window tests started together by xvfb-run -a can race.
    # xvfb-run's own status is no use here: it fails to stop the server that the run has already killed.
    rm -f "$out/ended"
    xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1024x768x24" bash "$0" "$korvel"
    [ -e "$out/ended" ] || { echo "FAIL in run $run"; exit 1; }
  done
  echo "PASS"
  exit 0
fi

pid=""
# The server's own pid, from the lock file it keeps while it serves the display.
server=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")
[ -n "$server" ] || fail "no X server pid for $DISPLAY"

"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
[ -n "$(wait_for_window Korvel 100)" ] || fail "no window titled Korvel"
# The display goes away at a different moment of play each time.
sleep "0.$((RANDOM % 10))"
kill "$server"
gone=$(now_ms)
while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - gone)) -lt "$end_deadline_ms" ]; do
  sleep 0.02
done
kill -0 "$pid" 2>/dev/null &&
  fail "still running $end_deadline_ms ms after its display went away ($(ps -o %cpu= -p "$pid")% CPU)"
took=$(($(now_ms) - gone))
wait "$pid"
status=$?
pid=""
[ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
echo "run ended with status $status ${took} ms after its display went away"
touch "$out/ended"
