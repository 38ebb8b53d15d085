#!/usr/bin/env bash
# Peak resident memory of the real game in a virtual X display over a minute of play: the logos, then
# clicks that read the dialogues and play cards in the duels. Prints the kernel's high-water mark
# (VmHWM) sampled each second and /usr/bin/time's maximum resident set size.
# Usage: bench/peak_memory.sh <build folder>/game/korvel [seconds]
set -uo pipefail
source "$(dirname "$0")/../tests/window/wait_for_window.sh"
korvel=$(realpath "$1")
seconds=${2:-60}
export SDL_AUDIODRIVER=dummy
if [ -z "${KORVEL_IN_XVFB:-}" ]; then
  export KORVEL_IN_XVFB=1
  exec xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1024x768x24" bash "$0" "$korvel" "$seconds"
fi

out=$(mktemp -d)
/usr/bin/time -v -o "$out/time.txt" "$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
timer=$!
pid=""
for _ in $(seq 1 100); do
  pid=$(pgrep -P "$timer" -x korvel | head -n 1)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start"; exit 1; }
window=$(wait_for_window Korvel 300)
[ -n "$window" ] || { echo "no window titled Korvel"; kill "$pid"; exit 1; }

peak=0
sample() {
  local kb
  kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return
  [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
}
# A hand card, then the player's slot in its column: in a dialogue either click reads the next line.
start=$SECONDS
column=0
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; break; }
  sample
  if [ $((SECONDS - start)) -ge 12 ]; then
    xdotool mousemove --window "$window" $((92 + 140 * column)) 360 click 1 2>/dev/null
    sleep 0.2
    xdotool mousemove --window "$window" $((250 + 72 * column)) 110 click 1 2>/dev/null
    column=$(((column + 1) % 5))
  fi
  sleep 0.3
done
sample
kill "$pid" 2>/dev/null
wait "$timer" 2>/dev/null
echo "VmHWM (sampled): $peak kB"
grep -E "Maximum resident set size" "$out/time.txt"
rm -rf "$out"
