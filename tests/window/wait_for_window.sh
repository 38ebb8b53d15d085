# Shared by the real-window tests: waits up to $2 tenths of a second for a window titled exactly $1 and
# prints its id; prints nothing when none appears.
wait_for_window() {
  local found=""
  for _ in $(seq 1 "$2"); do
    found=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
