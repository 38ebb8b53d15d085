#!/usr/bin/env bash
# What the real window costs: the game in a virtual X display, first left on the opening's first
# dialogue line, then in the first duel played by a seeded random clicker. Prints for each the share of
# one core the game used, the median and 99th percentile of the interval between presented frames, and
# the peak resident memory so far (VmHWM). A last row, "bare 60 Hz sleep", does the same for a loop
# that only sleeps to 60 Hz deadlines: the floor this machine's late wake-ups put under any p99.
# Frame times come from the game itself: with KORVEL_FRAME_LOG=<file> the SDL back end appends one line
# per presented frame, the monotonic clock in microseconds.
# Usage: bench/window_cost.sh <build folder>/game/korvel [seconds per scene, default 20] [seed, default 17]
# KORVEL_DEPTH gives the virtual display's depth in bits (default 24; 16 and 30 keep the window's memory in
# another layout than the frame's), and KORVEL_WINDOW a size WIDTHxHEIGHT the window is made at the start.
# Run inside an X display of your own by setting KORVEL_IN_XVFB=1 and DISPLAY.
set -uo pipefail
source "$(dirname "$0")/../tests/window/wait_for_window.sh"
korvel=$(realpath "$1")
seconds=${2:-20}
seed=${3:-17}
export SDL_AUDIODRIVER=dummy
if [ -z "${KORVEL_IN_XVFB:-}" ]; then
  export KORVEL_IN_XVFB=1
  exec xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 4200x2200x${KORVEL_DEPTH:-24}" \
    bash "$0" "$korvel" "$seconds" "$seed"
fi

# The frame log is written once a frame; in memory-backed storage that costs the game next to nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then out=$(mktemp -d -p /dev/shm); else out=$(mktemp -d); fi
pid=""
log=$out/frames.log
fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$out"
  exit 1
}

floor=""
if ! command -v c++ >/dev/null; then
  echo "note: no C++ compiler, so no bare 60 Hz sleep row"
elif c++ -O2 -std=c++20 -o "$out/pace_floor" "$(dirname "$0")/pace_floor.cpp" 2>"$out/cc.txt"; then
  floor=$out/pace_floor
else
  echo "note: bench/pace_floor.cpp did not compile, so no bare 60 Hz sleep row"
fi

KORVEL_FRAME_LOG="$log" "$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
window=$(wait_for_window Korvel 300)
[ -n "$window" ] || fail "no window titled Korvel"
if [ -n "${KORVEL_WINDOW:-}" ]; then
  xdotool windowsize "$window" "${KORVEL_WINDOW%x*}" "${KORVEL_WINDOW#*x}" || fail "could not resize the window"
fi
echo "display of ${KORVEL_DEPTH:-24} bits, window ${KORVEL_WINDOW:-800x480}"

shot() { import -window "$window" "$out/$1.png" 2>/dev/null; }
# Whether two screenshots are the same picture.
same() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
# Whether one pixel of a screenshot is the colour RRGGBB, within the shades a 16-bit display keeps.
pixelIs() {
  local hex i d
  hex=$(convert "$out/$1.png" -depth 8 -format "%[hex:p{$2,$3}]" info:)
  [ "${#hex}" -ge 6 ] || return 1
  for i in 0 2 4; do
    d=$((16#${hex:i:2} - 16#${4:i:2}))
    [ "${d#-}" -le 12 ] || return 1
  done
}
# The duel's board: the wooden frame at the left and the green cloth under the player's row.
inDuel() { shot duel && pixelIs duel 5 150 7A4E2C && pixelIs duel 190 150 1E4A3A; }

# Clock ticks process $pid (the game, at the end the bare loop) has run on any processor, all its
# threads together.
cpuTicks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
peakKb() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
frameCount() { wc -l <"$log"; }

# Measures one scene for $seconds while `$2` (a command, or : for none) runs in the background, then
# prints its line of the table.
measure() {
  local name=$1 busy=$2 ticks0 frames0 start ticks1 frames1 elapsed helper=""
  ticks0=$(cpuTicks)
  frames0=$(frameCount)
  start=$(date +%s.%N)
  if [ "$busy" != : ]; then
    $busy &
    helper=$!
  fi
  sleep "$seconds"
  ticks1=$(cpuTicks)
  frames1=$(frameCount)
  elapsed=$(echo "$(date +%s.%N) - $start" | bc -l)
  [ -n "$helper" ] && { kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null; }
  sed -n "$((frames0 + 1)),${frames1}p" "$log" |
    awk 'NR > 1 {print ($1 - last) / 1000} {last = $1}' | sort -n >"$out/intervals.txt"
  awk -v name="$name" -v cpu="$(echo "100 * ($ticks1 - $ticks0) / $(getconf CLK_TCK) / $elapsed" | bc -l)" \
    -v kb="$(peakKb)" '
    {v[NR] = $1}
    END {
      median = NR ? v[int((NR + 1) / 2)] : 0
      p99 = NR ? v[int(NR * 0.99 + 0.999)] : 0
      printf "%-16s %8.1f %11.2f %9.2f %8d %10.1f\n", name, cpu, median, p99, NR + 1, kb / 1024
    }' "$out/intervals.txt"
}

# Idle: the logos move on by themselves in about eleven seconds; the first line has shown when the
# picture has stood still over a second.
start=$SECONDS
settled=""
while [ $((SECONDS - start)) -lt 90 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended"
  if [ $((SECONDS - start)) -ge 9 ] && shot first; then
    settled=yes
    for _ in 1 2 3 4 5 6; do
      sleep 0.2
      shot now && same first now || { settled=""; break; }
    done
    [ -n "$settled" ] && break
  fi
  sleep 0.5
done
[ -n "$settled" ] || fail "the first dialogue line did not stand still within 90 seconds"

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-16s %8s %11s %9s %8s %10s\n" scene "cpu %" "median ms" "p99 ms" frames "peak MB"
measure "idle dialogue" :
shot after && same first after || echo "note: the dialogue picture changed while it was measured"

# Busy: a hand card, then a slot of the player's row, picked at random; in a dialogue either click reads
# the next line, so the same clicker reads on to the first duel.
clicker() {
  RANDOM=$seed
  while :; do
    xdotool mousemove --window "$window" $((92 + 140 * (RANDOM % 5))) 360 click 1 2>/dev/null
    sleep 0.25
    xdotool mousemove --window "$window" $((250 + 72 * (RANDOM % 5))) 110 click 1 2>/dev/null
    sleep 0.25
  done
}
clicker &
reader=$!
start=$SECONDS
until inDuel; do
  kill -0 "$pid" 2>/dev/null || { kill "$reader"; fail "the game ended"; }
  [ $((SECONDS - start)) -lt 120 ] || { kill "$reader"; fail "no duel within 120 seconds of clicks"; }
  sleep 0.5
done
kill "$reader"
wait "$reader" 2>/dev/null
measure "busy duel" clicker
inDuel || echo "note: the duel was over before its measurement ended"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# Run after the game has quit rather than beside it, so that the two loops neither share cores nor wake
# each other, and the row shows what the machine alone gives a sleeper, a moment after the game's rows.
if [ -n "$floor" ]; then
  "$floor" $((seconds + 10)) >"$out/floor.log" &
  pid=$!
  log=$out/floor.log
  measure "bare 60 Hz sleep" :
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
fi
rm -rf "$out"
