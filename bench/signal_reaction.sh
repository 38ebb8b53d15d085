#!/usr/bin/env bash
# How long the real game takes to end when it is sent TERM or INT: during its start (0 to 300 ms after the
# game's process runs it), where the signal ends it at once, and once it runs, where it closes the game at
# the next frame and then ends by the signal. Times run from the signal until the game and every process it
# made are gone. Prints for each moment and signal the median, the 90th percentile and the largest of the
# runs, in milliseconds. The window tests only hold the game to an end within seconds.
# Usage: bench/signal_reaction.sh <build folder>/game/korvel [runs per moment, default 10]
# Run inside an X display of your own by setting KORVEL_IN_XVFB=1 and DISPLAY.
set -uo pipefail
source "$(dirname "$0")/../tests/window/wait_for_window.sh"
korvel=$(realpath "$1")
repeats=${2:-10}
export SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
in_display 1024x768x24 "$0" "$korvel" "$repeats"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$(dirname "$0")/../tests/window/game_processes.sh"

# The median, 90th percentile and largest of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    p90 = int(NR * 0.9 + 0.999); if (p90 < 1) p90 = 1
    printf "%8d %8d %8d\n", v[int((NR + 1) / 2)], v[p90], v[NR] }'
}

printf '%-22s %-4s %8s %8s %8s\n' moment signal median p90 max
for delay in 0 25 50 100 200 300 running; do
  for signal in TERM:143 INT:130; do
    name=${signal%:*}
    case="$name, ${delay} ms after launch"
    times=""
    for _ in $(seq 1 "$repeats"); do
      launch
      if [ "$delay" = running ]; then
        [ -n "$(wait_for_window Korvel 300)" ] || fail "no window titled Korvel"
        sleep 1
      elif [ "$delay" -gt 0 ]; then
        sleep "$(printf '0.%03d' "$delay")"
      fi
      kill -"$name" "$pid"
      sent=$(now_ms)
      ends_with "${signal#*:}"
      times="$times$took"$'\n'
    done
    label="$delay ms after launch"
    [ "$delay" = running ] && label="the running game"
    printf '%-22s %-4s %s\n' "$label" "$name" "$(printf '%s' "$times" | summary)"
  done
done
