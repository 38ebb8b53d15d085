#!/usr/bin/env bash
# Peak resident memory of the real game started on copies of its folder that each hold one small file
# expanding to gigabytes, beside the normal folder's: a 23000x23000 all-zero PNG as the first logo, WAVs
# of 13,000,000 and 5,000,000 bytes of 8-bit 1 kHz samples as the theme, a manifest whose 2000 records
# share one 1 MiB path by reference, a manifest of 204,000 more records of 13 bytes (2.6 MB), a manifest
# linked to /dev/zero, and the font with its kerning table claiming 1 GiB, the file that long by a hole
# (760 KB on disk); then two folders whose every file
# is within its own ceiling but not their sum: a theme whose 44-byte header declares 2 GB of samples,
# sparse on disk, themes of nothing but empty chunks after "RIFF....WAVE" (2 GB of them sparse on disk,
# and a million in a real 8 MB file), and every picture of the game made a 4096x4096 one; then the normal
# folder again with its window made 16384x16384 and 32767x32767 by xdotool a second into the run, as any
# X client may where no window manager runs, then five times between the two sizes, a second each, and in
# a storm of such resizes for 30 seconds; then the heaviest folder of tiny files the ceilings allow
# together (theme and dialogue sound as five-minute WAVs of a byte a frame at 1 kHz, three 2048x2048
# pictures and one 1800x1800, a manifest of 3000 more records and the font with a kerning table of 4 MB,
# which FreeType holds whole) and a legitimate art pack (every picture at four times its size, a
# five-minute 44.1 kHz stereo theme), each at 800x480 and with the window made 4096x2160, the largest size
# served. The normal folder and its window rows are then run again on displays of 16 and 30 bits, where
# the window's memory is not in the frame's layout. Each game runs a few seconds in a virtual X display; a
# watchdog kills it once it holds 2 GB, and its address space is capped at 8 GB, so the machine stays
# safe. Prints, per folder, the kernel's peak (/usr/bin/time's maximum resident set size), the processor
# time the game took (user and system) and how it ended.
# Usage: bench/size_bombs.sh <build folder>/game/korvel [seconds, default 5]
# KORVEL_FIRST_DISPLAY sets the first X display number to try, on a machine where displays are shared out.
set -uo pipefail
source "$(dirname "$0")/../tests/window/wait_for_window.sh"
korvel=$(realpath "$1")
seconds=${2:-5}
export SDL_AUDIODRIVER=dummy
if [ -z "${KORVEL_IN_XVFB:-}" ]; then
  export KORVEL_IN_XVFB=1
  exec xvfb-run -a -n "${KORVEL_FIRST_DISPLAY:-$((200 + RANDOM % 700))}" -s "-screen 0 1024x768x24" \
    bash "$0" "$korvel" "$seconds"
fi
# Set on the runs of the window rows on displays of other depths.
depth=${KORVEL_BOMB_DEPTH:-}
storm_seconds=30

cap_kb=$((2 * 1024 * 1024))
address_space_kb=$((8 * 1024 * 1024))
game=$(dirname "$korvel")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  cp -a "$game" "$work/$1"
  echo "$work/$1"
}

python_bombs() {
  python3 "$(dirname "$0")/../tests/support/bomb_files.py" "$@"
}

normal=$(copy normal)
# Only the normal folder is run on the other depths.
if [ -z "$depth" ]; then
  echo "building the folders"
  png=$(copy png_23000x23000)
  rm "$png/img/tamb_logo.png" && python_bombs png "$png/img/tamb_logo.png" 23000
  wav13=$(copy wav_13000000_bytes)
  rm "$wav13/sound/theme.wav" && python_bombs wav "$wav13/sound/theme.wav" 13000000
  wav5=$(copy wav_5000000_bytes)
  rm "$wav5/sound/theme.wav" && python_bombs wav "$wav5/sound/theme.wav" 5000000
  refs=$(copy manifest_shared_path)
  rm "$refs/manifest" && python_bombs manifest "$refs/manifest" "$game/manifest" 2000 $((1 << 20))
  records=$(copy manifest_204000_records)
  rm "$records/manifest" && python_bombs records "$records/manifest" "$game/manifest" 204000
  kern=$(copy font_kern_1GiB)
  rm "$kern/img/font.ttf" && python_bombs kern_font "$kern/img/font.ttf" "$game/img/font.ttf" $((1 << 30))
  zero=$(copy manifest_dev_zero)
  rm "$zero/manifest" && ln -s /dev/zero "$zero/manifest"
  sparse=$(copy wav_sparse_2GB)
  rm "$sparse/sound/theme.wav" && python_bombs sparse_wav "$sparse/sound/theme.wav" 2000000000
  chunks_sparse=$(copy wav_chunks_sparse_2GB)
  rm "$chunks_sparse/sound/theme.wav" &&
    python_bombs empty_chunks "$chunks_sparse/sound/theme.wav" $((1 << 28)) sparse
  chunks_real=$(copy wav_chunks_1000000)
  rm "$chunks_real/sound/theme.wav" && python_bombs empty_chunks "$chunks_real/sound/theme.wav" 1000000 real
  pictures=$(copy pictures_4096x4096)
  python_bombs png "$work/4096.png" 4096
  find "$pictures" -name '*.png' -exec cp "$work/4096.png" {} \;
  heaviest=$(copy ceilings_sum)
  python_bombs wav "$heaviest/sound/theme.wav" 300000 && python_bombs wav "$heaviest/sound/dialog.wav" 300000
  python_bombs png "$work/2048.png" 2048 && python_bombs png "$heaviest/img/battle.png" 1800
  for picture in tamb_logo pendrix_logo_1 pendrix_logo_2; do cp "$work/2048.png" "$heaviest/img/$picture.png"; done
  python_bombs records "$heaviest/manifest" "$game/manifest" 3000
  python_bombs kern_font "$heaviest/img/font.ttf" "$game/img/font.ttf" 4000000
  art=$(copy art_pack_4x)
  python_bombs sparse_wav "$art/sound/theme.wav" $((300 * 44100 * 4))
  find "$art" -name '*.png' -print0 | xargs -0 mogrify -scale 400%
fi

# Starts the game in `folder`, watches it for the given seconds (or $2) and prints one line of figures.
measure() {
  local folder=$1 seconds=${2:-$seconds} name
  name=$(basename "$folder")
  local size
  case $name in
    normal) size="-" ;;
    window_*) size="resized" ;;
    png_*) size="$(stat -c %s "$folder/img/tamb_logo.png") B" ;;
    wav_*) size="$(stat -c %s "$folder/sound/theme.wav") B" ;;
    font_*) size="$(stat -c %s "$folder/img/font.ttf") B" ;;
    pictures_* | ceilings_sum* | art_pack_4x*) size="$(find "$folder" -name '*.png' -o -name '*.wav' |
      xargs du -c -B1 | tail -n 1 | cut -f1) B" ;;
    manifest_dev_zero) size="a link" ;;
    *) size="$(stat -c %s "$folder/manifest") B" ;;
  esac
  (
    ulimit -v "$address_space_kb"
    exec /usr/bin/time -v -o "$folder.time" "$folder/korvel" >"$folder.out" 2>"$folder.err"
  ) &
  local timer=$! pid="" _
  for _ in $(seq 1 200); do
    pid=$(pgrep -P "$timer" -x korvel | head -n 1)
    [ -n "$pid" ] && break
    kill -0 "$timer" 2>/dev/null || break
    sleep 0.01
  done

  # Checked until the game is gone, through the grace it has to quit after the run: a game busy decoding
  # keeps growing while the request to quit waits.
  local ended="" key value rest stopping="" start=${EPOCHREALTIME/./} ms elapsed
  while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
    ms=$(((${EPOCHREALTIME/./} - start) / 1000))
    elapsed=$((ms / 1000)).$((ms % 1000 / 100))
    value=0
    while read -r key value rest; do [ "$key" = VmRSS: ] && break; done 2>/dev/null <"/proc/$pid/status"
    if [ "${value:-0}" -ge "$cap_kb" ] 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
      ended="killed at the 2 GB cap after $elapsed s"
      break
    fi
    if [ -z "$stopping" ] && [ "$ms" -ge $((seconds * 1000)) ]; then
      stopping=1
      ended="still running after $seconds s"
      kill "$pid" 2>/dev/null
    elif [ -n "$stopping" ] && [ "$ms" -ge $(((seconds + 5) * 1000)) ]; then
      kill -KILL "$pid" 2>/dev/null
      ended="$ended, killed when it did not quit within 5 s"
      break
    fi
    sleep 0.02
  done
  wait "$timer" 2>/dev/null
  local peak cpu status signal
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$folder.time")
  cpu=$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.1f", t}' "$folder.time")
  status=$(awk -F': ' '/Exit status/ {print $2}' "$folder.time")
  signal=$(grep -o 'terminated by signal [0-9]*' "$folder.time" | grep -o '[0-9]*$')
  if [ -z "$ended" ]; then
    if [ -n "$signal" ]; then
      ended="crashed with signal $signal ($(kill -l "$signal" 2>/dev/null))"
    else
      ended="exited with status ${status:-?}"
    fi
    ended="$ended within $seconds s"
  fi
  printf '%-26s %11s  %6d MB  %6s s  %s\n' "$name" "$size" $((${peak:-0} / 1024)) "${cpu:-?}" "$ended"
  # The game's last words when it did not play on, for the reader to see why.
  case $ended in
    still*) ;;
    *) tail -n 2 "$folder.err" | sed 's/^/    stderr: /' ;;
  esac
}

printf '%-26s %11s  %9s  %8s  %s\n' folder "bomb size" "peak RSS" "cpu" "how it ended"
if [ -z "$depth" ]; then
  for folder in "$normal" "$png" "$wav13" "$wav5" "$refs" "$records" "$zero" "$kern"; do
    measure "$folder"
  done
  for folder in "$sparse" "$chunks_sparse" "$chunks_real" "$pictures"; do
    measure "$folder"
  done
fi

# The game of `source` (by default the normal folder) with its window made `size` (WIDTHxHEIGHT) a second
# after the window shows.
measure_window() {
  local size=$1 source=${2:-} folder
  if [ -n "$source" ]; then
    folder="${source}_at_$size"
    cp -a "$source" "$folder"
  else
    folder=$(copy "window_$size")
  fi
  if ! command -v xdotool >/dev/null; then
    printf '%-26s %11s  %s\n' "window_$size" resized "not run: xdotool is missing"
    return
  fi
  (
    window=$(wait_for_window Korvel 100)
    [ -n "$window" ] || exit 0
    sleep 1
    xdotool windowsize "$window" "${size%x*}" "${size#*x}" 2>/dev/null
  ) &
  local resizer=$!
  measure "$folder"
  wait "$resizer"
}

# The normal game with its window resized as `kind` says, from a second after the window shows: five times
# between 32767x32767 and 16384x16384, a second each, or in a storm of such resizes for $storm_seconds s.
measure_resizes() {
  local kind=$1 folder run
  case $kind in
    five) folder=$(copy window_5x_32767_16384) run=$((seconds + 11)) ;;
    *) folder=$(copy "window_storm_${storm_seconds}s") run=$((seconds + storm_seconds + 1)) ;;
  esac
  (
    window=$(wait_for_window Korvel 100)
    [ -n "$window" ] || exit 0
    sleep 1
    if [ "$kind" = five ]; then
      for _ in 1 2 3 4 5; do
        xdotool windowsize "$window" 32767 32767 2>/dev/null
        sleep 1
        xdotool windowsize "$window" 16384 16384 2>/dev/null
        sleep 1
      done
    else
      local until=$((SECONDS + storm_seconds))
      while [ "$SECONDS" -lt "$until" ]; do
        xdotool windowsize "$window" 32767 32767 2>/dev/null
        xdotool windowsize "$window" 16384 16384 2>/dev/null
      done
    fi
  ) &
  local resizer=$!
  measure "$folder" "$run"
  kill "$resizer" 2>/dev/null
  wait "$resizer" 2>/dev/null
}

window_rows() {
  for size in 16384x16384 32767x32767; do
    measure_window "$size"
  done
  if command -v xdotool >/dev/null; then
    measure_resizes five
    measure_resizes storm
  fi
}

if [ -n "$depth" ]; then
  measure "$normal"
  window_rows
  exit 0
fi
window_rows
for folder in "$heaviest" "$art"; do
  measure "$folder"
  measure_window 4096x2160 "$folder"
done
for depth in 16 30; do
  echo "on a display of $depth bits:"
  KORVEL_BOMB_DEPTH=$depth xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 4200x2200x$depth" \
    bash "$0" "$korvel" "$seconds"
done
