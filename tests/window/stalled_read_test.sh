#!/usr/bin/env bash
# The theme's reads stall (a network or user-space file system that stops answering) while it plays: the
# game still ends at once however it is asked to, a TERM (status 143), the window's close (0), or a fault
# in the frame loop, whose box then shows at once; the stalled read holds none of them.
# Usage: stalled_read_test.sh <korvel> <close-request program> <module that stalls reads> <module that
# plants a fault>
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" stalled-read
close_window=$(realpath "$2")
stall=$(realpath "$3")
planted=$(realpath "$4")
in_display 1024x768x24 "$0" "$korvel" "$close_window" "$stall" "$planted"
source "$(dirname "$0")/game_processes.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/heard.raw
export KORVEL_STALL_READS_WHEN=$work/stall KORVEL_FAIL_WHEN=$work/fail
heard() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }

for case in TERM close fault; do
  rm -f "$KORVEL_STALL_READS_WHEN" "$KORVEL_FAIL_WHEN" "$SDL_DISKAUDIOFILE"
  LD_PRELOAD="$stall $planted" launch
  [ -n "$(wait_for_window Korvel 100)" ] || fail "no window titled Korvel"
  sleep 1
  [ "$(heard)" -gt 0 ] || fail "no sound is heard before the reads stall"
  touch "$KORVEL_STALL_READS_WHEN"
  # Long enough for what was read ahead to run out and a reader to sit in a stalled read.
  sleep 1.5
  before=$(heard)
  sleep 0.3
  [ "$(heard)" -gt "$before" ] || fail "the mix stopped with the reads: the device must be fed silence"
  sent=$(now_ms)
  case $case in
    TERM)
      kill -TERM "$pid"
      ends_with 143
      ;;
    close)
      "$close_window" Korvel || fail "could not send the close request"
      ends_with 0
      ;;
    fault)
      touch "$KORVEL_FAIL_WHEN"
      wait_for_box
      took=$(($(now_ms) - sent))
      kill -TERM "$pid"
      box_ends_with 143
      ;;
  esac
  echo "$case: with the theme's reads stalled, the game ended (or showed its box) ${took} ms after"
done
echo "PASS"
