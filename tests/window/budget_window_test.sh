#!/usr/bin/env bash
# The whole game's memory with its window at the largest size served, on two folders a player may have:
# the heaviest one the ceilings allow, made of tiny files (the theme and the dialogue sound as five-minute
# WAVs of a byte a frame at 1 kHz, four pictures that fill the budget, a manifest of 3000 more records
# and a font whose kerning table FreeType holds whole, each near its own ceiling), and a legitimate one (a five-minute theme of 44.1 kHz 16-bit stereo, every picture drawn again at four
# times its size, as an art pack would be). Each must stay under the limit; the legitimate one must load
# whole, without a single trace line; then a close request must still end it with status 0.
# Usage: budget_window_test.sh <korvel> <close_window> [limit in MB, default 200]
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" budget
closer=$(realpath "$2")
limit_mb=${3:-200}

in_display 1024x768x24 "$0" "$korvel" "$closer" "$limit_mb"

pid=""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_file() { python3 "$(dirname "$0")/../support/bomb_files.py" "$@"; }

game=$(dirname "$korvel")
heaviest="$work/heaviest"
cp -a "$game" "$heaviest" || fail "could not copy the game"
for sound in theme dialog; do make_file wav "$heaviest/sound/$sound.wav" 300000 || fail "no $sound.wav"; done
for picture in tamb_logo pendrix_logo_1 pendrix_logo_2; do
  make_file png "$heaviest/img/$picture.png" 2048 || fail "no $picture.png"
done
make_file png "$heaviest/img/battle.png" 1800 || fail "no battle.png"
make_file records "$heaviest/manifest" "$game/manifest" 3000 || fail "no manifest"
make_file kern_font "$heaviest/img/font.ttf" "$game/img/font.ttf" 4000000 || fail "no font.ttf"

legitimate="$work/legitimate"
cp -a "$game" "$legitimate" || fail "could not copy the game"
make_file sparse_wav "$legitimate/sound/theme.wav" $((300 * 44100 * 4)) || fail "no theme.wav"
find "$legitimate" -name '*.png' -print0 | xargs -0 mogrify -scale 400% || fail "could not enlarge the pictures"

limit_kb=$((limit_mb * 1024))
# Starts the game in `folder`, makes its window the largest size served once it shows, and watches it.
run() {
  local folder=$1 name
  name=$(basename "$folder")
  "$folder/korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  local window
  window=$(wait_for_window Korvel 100)
  [ -n "$window" ] || fail "$name: no window titled Korvel"
  xdotool windowsize "$window" 4096 2160 || fail "xdotool could not resize the window"
  # Watched for 10 seconds, through the load of every room and the first frames at the new size.
  watch_memory 10 "in $name"
  check_peak "in $name"
  echo "$name at $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'):" \
    "$peak MB at most, $(wc -l <"$out/stdout.txt") trace lines"
}

run "$heaviest"
grep -q 'would pass their memory ceiling' "$out/stdout.txt" || fail "heaviest: no asset refused for the ceiling"
close_game "$closer" "$pid"

run "$legitimate"
[ -s "$out/stdout.txt" ] && fail "legitimate: trace lines"
close_game "$closer" "$pid"
pid=""
[ -s "$out/stderr.txt" ] && fail "legitimate: the game wrote to stderr"
echo "PASS"
