#!/usr/bin/env bash
# The real game with a theme of nothing but empty WAV chunks, as 2 GB sparse on disk and as a real 8 MB
# file of a million: the sound is refused with its trace line at once, so the window shows, the game costs
# no more processor time than a normal start, and a close request still ends it with status 0.
# Usage: chunk_bomb_window_test.sh <korvel> <close_window>
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" chunk-bomb
closer=$(realpath "$2")

in_display 1024x768x24 "$0" "$korvel" "$closer"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pid=""
# Processor time the game has taken, user and system, in hundredths of a second.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null; }

for kind in sparse real; do
  game="$work/$kind"
  cp -a "$(dirname "$korvel")" "$game" || fail "could not copy the game folder"
  printf 'RIFF\377\377\377\377WAVE' >"$game/sound/theme.wav"
  if [ "$kind" = sparse ]; then
    truncate -s $((2 * 1024 * 1024 * 1024 + 12)) "$game/sound/theme.wav"
  else
    head -c 8000000 /dev/zero >>"$game/sound/theme.wav"
  fi

  "$game/korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  window=$(wait_for_window Korvel 100)
  [ -n "$window" ] || fail "$kind: no window titled Korvel"
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$kind: the game ended by itself"
  # A normal start takes about half a second; walking the chunks took a whole core for as long as it ran.
  ticks=$(cpu_ticks)
  [ "${ticks:-1000}" -lt 150 ] || fail "$kind: $((ticks / 100)).$((ticks % 100)) s of processor time by now"
  grep -q 'Could not load asset file "sound/theme.wav"' "$out/stderr.txt" "$out/stdout.txt" ||
    fail "$kind: no trace line for the theme"
  close_game "$closer" "$pid"
  echo "$kind: refused, $((ticks / 100)).$((ticks % 100)) s of processor time, closed"
  pid=""
  rm -rf "$game"
done
echo "PASS"
