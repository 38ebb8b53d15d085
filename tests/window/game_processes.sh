# Shared by the window tests that end the game by a signal, after wait_for_window.sh: a start of the game,
# and the wait for it and every process it made to be gone.

# Running, as opposed to gone or dead and waiting to be reaped. Read without a process of its own, to be
# quick enough for timing an end; the name of the game's processes has no space to shift the fields.
alive() {
  local state
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null && [ "$state" != Z ]
}

pid=""
mark=""
runs=0
# Starts the game and sets `pid`, with the signals named (INT, QUIT...) ignored, as a launcher may leave
# them. It is started as a job, as from a terminal, for SIGINT to be at its default otherwise: a script's
# background command has it ignored, and an INT that came before the game's first instruction would be
# dropped unseen.
launch() {
  runs=$((runs + 1))
  mark="$$-$runs"
  set -m
  # Ignored here before the game's process is made, so that none can come before they are.
  [ $# -gt 0 ] && trap '' "$@"
  KORVEL_TEST_RUN=$mark "$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  [ $# -gt 0 ] && trap - "$@"
  set +m
  # Until the game runs in it, the process is this shell's copy, which may take a signal as its own.
  while [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$korvel" ] && alive "$pid"; do :; done
}

# The running processes of the last start: the game and all it made carry its mark in their environment,
# those that left the game's group and would outlive it too.
marked() {
  local p
  for p in $(grep -lzxF -s "KORVEL_TEST_RUN=$mark" /proc/[0-9]*/environ | cut -d/ -f3); do
    alive "$p" && echo -n "$p "
  done
}

# Kills what is left of the last start, for a test that failed.
on_fail() {
  local left
  left=$(marked)
  [ -n "$left" ] || return
  ps -o pid,ppid,pgid,stat,args -p "$(echo $left | tr " " ,)"
  for p in $left; do kill -9 "$p" 2>/dev/null; done
}

# The id of the error box's window, titled Error, if there is one. SDL names the box in a way xdotool does
# not read.
error_box() { xwininfo -name Error 2>/dev/null | awk '/Window id:/ {print $4}'; }

# Waits up to 10 seconds for the error box and sets `box`.
wait_for_box() {
  for _ in $(seq 1 100); do
    box=$(error_box)
    [ -n "$box" ] && return
    sleep 0.1
  done
  fail "no box titled Error (the X server needs fonts for it: xfonts-base)"
}

# Clicks the box's one button, as the player closes it. It sits in the middle near the bottom, how near
# depends on the font: clicks climb up the middle until one lands on it.
click_box() {
  local info width height up
  info=$(xwininfo -id "$box")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  for up in $(seq 6 4 60); do
    xdotool mousemove --window "$box" $((width / 2)) $((height - up)) click 1
    sleep 0.05
    [ -z "$(error_box)" ] && break
  done
}

# As ends_with, and no box is left on the display.
box_ends_with() {
  ends_with "$@"
  [ -z "$(error_box)" ] || fail "a box is still on the display"
}

# Fails unless the game and all it made are gone within end_deadline_ms of `sent`, the game with status
# $1. Sets `took`, the time the game took, and `status`.
ends_with() {
  local left
  while alive "$pid"; do
    [ $(($(now_ms) - sent)) -lt "$end_deadline_ms" ] || fail "the game still runs $end_deadline_ms ms later"
    sleep 0.01
  done
  took=$(($(now_ms) - sent))
  while left=$(marked) && [ -n "$left" ]; do
    [ $(($(now_ms) - sent)) -lt "$end_deadline_ms" ] || fail "still running $end_deadline_ms ms later: $left"
    sleep 0.02
  done
  wait "$pid"
  status=$?
  [ "$status" -eq "$1" ] || fail "ended with status $status, not $1"
}
