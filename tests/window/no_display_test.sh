#!/usr/bin/env bash
# Started where no window can show, the game says why on stderr and ends by itself (within end_deadline_ms)
# with a failing status, so that whatever started it can tell: with no display named
# at all, also from a launcher that ignores SIGCHLD (as Python and daemon parents often do), with a display
# name holding controls, which stderr shows escaped, and (given the helper that fills a display's client
# slots, $2) on an X server that refuses the connection.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" no-display
filler=${2:+$(realpath "$2")}

# Starts the game through this, when set.
launcher=()
# Runs the game once and checks how it ended: $1 is what its last line on stderr must say.
expect_failed_start() {
  local start pid status
  start=$(now_ms)
  "${launcher[@]}" "$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && [ $(($(now_ms) - start)) -lt "$end_deadline_ms" ]; do
    sleep 0.02
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    fail "still running $end_deadline_ms ms after it started"
  fi
  wait "$pid"
  status=$?
  echo "$case: ended with status $status after $(($(now_ms) - start)) ms; stderr:"
  cat "$out/stderr.txt"
  [ "$status" -ne 0 ] || fail "ended with status 0, as if the start had gone well"
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
  tail -n 1 "$out/stderr.txt" | grep -qF "Error: Could not start the video system: $1" ||
    fail "the last line on stderr does not say \"$1\""
  LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$out/stderr.txt" && fail "stderr holds raw control characters"
  return 0
}

if [ -n "${KORVEL_IN_XVFB:-}" ]; then
  case="refused"
  # The filler holds every slot until its input closes, which is when this script ends.
  coproc FILLER { "$filler"; }
  read -r -t 10 held <&"${FILLER[0]}" || fail "the filler took no client slot"
  echo "$case: $held clients hold the display $DISPLAY"
  expect_failed_start "could not connect to the display $DISPLAY"
  exit 0
fi

case="no display"
unset DISPLAY
expect_failed_start "no display to show the window on"

# Children the launcher's choice leaves unwaitable: the box's status must still be known.
case="no display, SIGCHLD ignored by the launcher"
launcher=(python3 -c 'import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
os.execv(sys.argv[1], sys.argv[1:])')
expect_failed_start "no display to show the window on"
launcher=()

# An escape sequence that would set the terminal's title, then a bell; no such display can be reached.
case="a display name with controls"
DISPLAY=$':1\e]0;x\a' expect_failed_start 'could not connect to the display :1\x1b]0;x\x07'

if [ -n "$filler" ]; then
  # The smallest client limit X offers, so that filling it is quick.
  KORVEL_IN_XVFB=1 xvfb-run -a -n $((200 + RANDOM % 700)) -s "-maxclients 64 -screen 0 1024x768x24" \
    bash "$0" "$korvel" "$filler" || exit 1
fi
echo "PASS"
