#!/usr/bin/env bash
# An error thrown in the middle of play, while the theme plays, as a fault in a frame would throw it: the
# game shows it in its error box with the sound stopped, and neither the box's processes nor what they run
# (SDL's own child for the X11 box; zenity, which SDL tries where that box cannot show) hold a descriptor
# of the game's. Then a TERM ends box and game with status 143, or the player's click on the box's button
# ends the game with status 0.
# Usage: frame_error_test.sh <korvel> <module that plants the fault>
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" frame-error
planted=$(realpath "$2")
in_display 1024x768x24 "$0" "$korvel" "$planted"
source "$(dirname "$0")/game_processes.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# SDL's disk driver writes what would be heard to a file, at the pace it would be heard.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/heard.raw
# The fault comes when this file appears.
export KORVEL_FAIL_WHEN=$work/fail
# A zenity of our own, first on the path, notes what its descriptors 3 and up are, then fails as a missing
# one does.
mkdir "$work/bin"
cat >"$work/bin/zenity" <<'ZENITY'
#!/bin/sh
for fd in /proc/$$/fd/*; do
  [ "${fd##*/}" -ge 3 ] && readlink "$fd"
done >"$ZENITY_FDS"
exit 129
ZENITY
chmod +x "$work/bin/zenity"
export PATH=$work/bin:$PATH ZENITY_FDS=$work/zenity-fds.txt

# What descriptors 3 and up of process $1 are, one a line.
descriptors() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [ "${fd##*/}" -ge 3 ] && readlink "$fd"
  done 2>/dev/null
}
heard() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }

for case in TERM closed; do
  rm -f "$KORVEL_FAIL_WHEN" "$ZENITY_FDS" "$SDL_DISKAUDIOFILE"
  LD_PRELOAD=$planted launch
  [ -n "$(wait_for_window Korvel 100)" ] || fail "no window titled Korvel"
  sleep 1
  before=$(heard)
  sleep 0.5
  [ "$(heard)" -gt "$before" ] || fail "no sound is heard before the fault"
  descriptors "$pid" | sort -u >"$work/game-fds.txt"
  [ -s "$work/game-fds.txt" ] || fail "the game shows no descriptors"

  touch "$KORVEL_FAIL_WHEN"
  wait_for_box
  before=$(heard)
  sleep 1
  [ "$(heard)" -eq "$before" ] || fail "the sound plays on under the box: $(($(heard) - before)) bytes more in a second"

  for p in $(marked); do
    [ "$p" = "$pid" ] && continue
    held=$(descriptors "$p" | sort -u | comm -12 - "$work/game-fds.txt")
    [ -z "$held" ] || fail "the box's process $p holds the game's $(echo $held)"
  done
  if [ -e "$ZENITY_FDS" ]; then
    held=$(sort -u "$ZENITY_FDS" | comm -12 - "$work/game-fds.txt")
    [ -z "$held" ] || fail "the zenity the box ran holds the game's $(echo $held)"
  fi

  tree=$(marked)
  if [ "$case" = closed ]; then
    click_box
    expected=0
  else
    kill -TERM "$pid"
    expected=143
  fi
  sent=$(now_ms)
  box_ends_with "$expected"
  echo "$case: the sound stopped under the box, which held none of the game's descriptors; the game ended" \
    "with status $status, nothing left of its processes ${tree% }"
done
echo "PASS"
