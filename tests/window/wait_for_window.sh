# Shared by the real-window tests, which each define `fail`.

# Runs the calling script again, as `bash "$@"`, inside a virtual X display of its own whose screen is $1
# (WIDTHxHEIGHTxDEPTH); returns at once when it already runs in one. A display number of its own: window
# tests started together by xvfb-run -a can race for the same one.
in_display() {
  local screen=$1
  shift
  [ -n "${KORVEL_IN_XVFB:-}" ] && return
  export KORVEL_IN_XVFB=1
  exec xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 $screen" bash "$@"
}

# Waits up to $2 tenths of a second for a window titled exactly $1 and prints its id; prints nothing when
# none appears.
wait_for_window() {
  local found=""
  for _ in $(seq 1 "$2"); do
    found=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# Asks the game $2 to close through the close-request program $1, as the window manager's close button
# would, and fails unless it ends by itself within 5 seconds with status 0.
close_game() {
  "$1" Korvel || fail "could not send the close request"
  for _ in $(seq 1 50); do
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$2" 2>/dev/null && fail "still running 5 seconds after the close request"
  local status=0
  wait "$2" || status=$?
  [ "$status" -eq 0 ] || fail "ended with status $status"
}
