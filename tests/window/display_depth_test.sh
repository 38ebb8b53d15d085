#!/usr/bin/env bash
# The game on X displays of other depths than 24 bits, where the window's memory is not in the frame's own
# layout. On a 24-bit display first, for the measure to hold the others to, then on each depth given: the
# window made 1920x1080, the first dialogue line left standing must cost at most 3% of a core more than it
# did at 24 bits and look as it did there (at 16 bits within the display's coarser colours); then five
# resizes between 32767x32767 and 16384x16384 and a storm of resizes, through which the game must keep
# running under the memory limit and after which it shows the same picture as before and closes with
# status 0. Every depth is run, and the test fails at the end if any failed.
# Usage: display_depth_test.sh <korvel> <close_window> [storm seconds, default 30] [depth...] (default 16 30)
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" display-depth
closer=$(realpath "$2")
storm_seconds=${3:-30}
shift $(($# < 3 ? $# : 3))
limit_kb=$((200 * 1024))
# CPU share that the same picture may cost above its cost at 24 bits, in percent of one core.
extra_cpu=3
measure_seconds=6

# Runs the game on a display of depth $1 (inside that display): prints "cpu <percent>" and, past the
# picture checks, the resizes and the storm, "PASS"; writes the first line's screenshot to $out/<depth>.png
# and what the game wrote to $out/<depth>/.
inside() {
  local depth=$1 pid="" window case="$1 bits" logs="$out/$1" storm=""
  mkdir -p "$logs" || exit 1
  on_fail() { [ -n "$storm" ] && kill "$storm" 2>/dev/null; }
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

  "$korvel" >"$logs/stdout.txt" 2>"$logs/stderr.txt" &
  pid=$!
  window=$(wait_for_window Korvel 300)
  [ -n "$window" ] || fail "no window titled Korvel"
  xdotool windowsize "$window" 1920 1080 || fail "xdotool could not resize the window"

  # The logos take about eleven seconds; the first line has shown when the picture has stood still a second.
  local start=$SECONDS settled=""
  while [ $((SECONDS - start)) -lt 90 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    if [ $((SECONDS - start)) -ge 9 ] && import -window "$window" "$out/$depth.png" 2>/dev/null; then
      settled=yes
      for _ in 1 2 3 4 5 6; do
        sleep 0.2
        import -window "$window" "$out/$depth-now.png" 2>/dev/null && same "$out/$depth.png" "$out/$depth-now.png" ||
          { settled=""; break; }
      done
      [ -n "$settled" ] && break
    fi
    sleep 0.5
  done
  [ -n "$settled" ] || fail "the first dialogue line did not stand still within 90 seconds"
  [ "$(identify -format %wx%h "$out/$depth.png")" = 1920x1080 ] || fail "the window is not 1920x1080"

  local ticks0 ticks1 t0 t1
  ticks0=$(cpu_ticks)
  t0=${EPOCHREALTIME/./}
  sleep "$measure_seconds"
  ticks1=$(cpu_ticks)
  t1=${EPOCHREALTIME/./}
  printf 'cpu %.1f\n' "$(echo "100 * ($ticks1 - $ticks0) / $(getconf CLK_TCK) / (($t1 - $t0) / 1000000)" | bc -l)"
  if [ "$depth" = 24 ]; then
    close_game "$closer" "$pid"
    echo PASS
    return
  fi

  local round
  for round in 1 2 3 4 5; do
    xdotool windowsize "$window" 32767 32767 || fail "xdotool could not resize the window"
    watch_memory 1 "while made 32767x32767 ($round of 5)"
    xdotool windowsize "$window" 16384 16384 || fail "xdotool could not resize the window"
    watch_memory 1 "while made 16384x16384 ($round of 5)"
  done
  local peak
  check_peak "through five resizes"
  echo "five resizes: $peak MB at most"
  (while :; do
    xdotool windowsize "$window" 32767 32767 2>/dev/null
    xdotool windowsize "$window" 16384 16384 2>/dev/null
  done) &
  storm=$!
  watch_memory "$storm_seconds" "while a storm of resizes went on"
  kill "$storm"
  wait "$storm" 2>/dev/null
  storm=""
  watch_memory 1 "after the storm ended"
  check_peak "through the storm"
  echo "storm of $storm_seconds s: $peak MB at most"

  xdotool windowsize "$window" 1920 1080 || fail "xdotool could not resize the window"
  sleep 1
  import -window "$window" "$out/$depth-after.png" || fail "no screenshot after the storm"
  same "$out/$depth.png" "$out/$depth-after.png" || fail "after the storm the picture is not what it was"
  close_game "$closer" "$pid"
  pid=""
  echo PASS
}

if [ "${1:-}" = --inside ]; then
  inside "$2"
  exit
fi
[ $# -gt 0 ] || set -- 16 30

# One display per depth, large enough for the largest window served.
run() {
  xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 4200x2200x$1" \
    bash "$0" "$korvel" "$closer" "$storm_seconds" --inside "$1" 2>&1 | tee "$out/$1.txt"
  grep -qx PASS "$out/$1.txt"
}
cpu_of() { awk '$1 == "cpu" {print $2}' "$out/$1.txt"; }

run 24 || exit 1
base=$(cpu_of 24)
failed=""
for depth in "$@"; do
  if ! run "$depth"; then
    failed="$failed $depth"
    continue
  fi
  cpu=$(cpu_of "$depth")
  echo "$depth bits: the first line costs $cpu% of a core, $base% at 24 bits"
  if [ "$(echo "$cpu > $base + $extra_cpu" | bc -l)" = 1 ]; then
    echo "FAIL ($depth bits): more than $extra_cpu% of a core above 24 bits"
    failed="$failed $depth"
  fi
  # Read back, a channel may be a level of 255 away at 30 bits, where the display keeps 1023, and up to
  # 13 at 16 bits, where it keeps 31 or 63.
  fuzz=0.5%
  [ "$depth" -lt 24 ] && fuzz=5%
  differ=$(compare -fuzz $fuzz -metric AE "$out/24.png" "$out/$depth.png" null: 2>&1 | cut -d' ' -f1)
  if [ "$differ" != 0 ]; then
    echo "FAIL ($depth bits): $differ pixels differ from the picture at 24 bits"
    failed="$failed $depth"
  fi
done
[ -z "$failed" ] || { echo "FAIL at$failed bits"; exit 1; }
echo "PASS"
