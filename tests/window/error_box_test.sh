#!/usr/bin/env bash
# A start that fails on a display the game cannot draw on leaves its error box up. A signal to the game
# then ends the box and every process the game made within 2 seconds, orphans included; a box the player
# closes ends the game with status 0.
set -uo pipefail
korvel=$(realpath "$1")
out=${WINDOW_TEST_OUT:-$(dirname "$korvel")/../window-test}/error-box
mkdir -p "$out" || exit 1
export SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

if [ -z "${KORVEL_IN_XVFB:-}" ]; then
  export KORVEL_IN_XVFB=1
  # Eight bits a pixel: no renderer serves it, so the start fails with the box up. A display number of its
  # own: window tests started together by xvfb-run -a can race.
  exec xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1024x768x8" bash "$0" "$korvel"
fi

now_ms() { date +%s%3N; }
# Every process below $1, children first met first.
descendants() {
  local kid
  for kid in $(ps -o pid= --ppid "$1"); do
    echo "$kid"
    descendants "$kid"
  done
}
# The id of the window titled Error, if there is one. SDL names the box in a way xdotool does not read.
error_box() { xwininfo -name Error 2>/dev/null | awk '/Window id:/ {print $4}'; }
# Running, as opposed to gone or dead and waiting to be reaped.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

pid=""
tree=""
fail() {
  echo "FAIL ($case): $*"
  echo "stderr:"
  cat "$out/stderr.txt"
  ps -o pid,ppid,stat,args -p "$(echo $pid $tree | tr " " ,)" 2>/dev/null
  for p in $pid $tree; do kill -9 "$p" 2>/dev/null; done
  exit 1
}

# case: how the box is ended | the game's status after it
cases="TERM 143
INT 130
KILL 137
closed 0"
while read -r case expected; do
  "$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  for _ in $(seq 1 100); do
    box=$(error_box)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no box titled Error (the X server needs fonts for it: xfonts-base)"
  tree=$(descendants "$pid" | tr '\n' ' ')
  if [ "$case" = closed ]; then
    # Its one button sits in the middle near the bottom, how near depends on the font: clicks climb up
    # the middle until one lands on it.
    info=$(xwininfo -id "$box")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    for up in $(seq 6 4 60); do
      xdotool mousemove --window "$box" $((width / 2)) $((height - up)) click 1
      sleep 0.05
      [ -z "$(error_box)" ] && break
    done
  else
    kill -"$case" "$pid"
  fi
  sent=$(now_ms)
  while [ $(($(now_ms) - sent)) -lt 2000 ]; do
    left=""
    for p in $pid $tree; do alive "$p" && left="$left $p"; done
    [ -z "$left" ] && break
    sleep 0.02
  done
  [ -z "$left" ] || fail "still running 2 s after the box was ended:$left"
  took=$(($(now_ms) - sent))
  wait "$pid"
  status=$?
  [ "$status" -eq "$expected" ] || fail "ended with status $status, not $expected"
  [ -z "$(error_box)" ] || fail "a box is still on the display"
  echo "$case: the game and its ${tree:+processes $tree}ended ${took} ms later, status $status"
  pid=""
done <<<"$cases"
echo "PASS"
