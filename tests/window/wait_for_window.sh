# Shared by the real-window tests (and the window benchmarks): the start of a test, its own X display,
# the wait for the game's window, its close, the memory watch, and `fail`.

# The start every window test of the game makes: `korvel` is the game ($1) by its full path, `out` the
# folder $2 under the window tests' output folder, where the game writes stdout.txt and stderr.txt; sound
# goes to SDL's dummy driver and SDL finds the X display the test gives it.
window_test() {
  korvel=$(realpath "$1")
  out=${WINDOW_TEST_OUT:-$(dirname "$korvel")/../window-test}/$2
  mkdir -p "$out" || exit 1
  export SDL_AUDIODRIVER=dummy
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Runs the calling script again, as `bash "$@"`, inside a virtual X display of its own whose screen is $1
# (WIDTHxHEIGHTxDEPTH); returns at once when it already runs in one. A display number of its own: window
# tests started together by xvfb-run -a can race for the same one. The server does not reset when its last
# client leaves, as a desktop's never does (its window manager stays): a client that came then, the error
# box's right after the game closed its window, would find its connection dropped.
in_display() {
  local screen=$1
  shift
  [ -n "${KORVEL_IN_XVFB:-}" ] && return
  export KORVEL_IN_XVFB=1
  exec xvfb-run -a -n $((200 + RANDOM % 700)) -s "-noreset -screen 0 $screen" bash "$@"
}

now_ms() { date +%s%3N; }

# How long a test gives the game to end once it has been told to, or its display or its start failed. The
# game takes a fraction of a second (bench/signal_reaction.sh measures it); this much lets a loaded machine
# meet it every time, and still tells a game that ends from one that hangs.
end_deadline_ms=10000

# Fails the test: says why (after the case, where `case` names one), shows the end of what the game wrote
# (stdout.txt and stderr.txt in `logs`, else in `out`), runs the test's own `on_fail` where it has one, and
# kills the game `pid`.
fail() {
  local logs=${logs:-$out}
  echo "FAIL${case:+ ($case)}: $*"
  [ -s "$logs/stdout.txt" ] && { echo "trace:"; tail -n 10 "$logs/stdout.txt"; }
  [ -s "$logs/stderr.txt" ] && { echo "stderr:"; tail -n 20 "$logs/stderr.txt"; }
  declare -F on_fail >/dev/null && on_fail
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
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

# A field of the game's /proc/<pid>/status, in kB; read without a process of its own, so that it can be
# sampled often.
status_kb() {
  local key value rest
  while read -r key value rest; do
    [ "$key" = "$1:" ] && { echo "$value"; return; }
  done 2>/dev/null <"/proc/$pid/status"
}

# Watches the game every 20 ms for $1 seconds: it must keep running, its resident memory under `limit_kb`.
# Otherwise it fails, saying "the game ended $2" or "holds ... $2"; a game that grows is stopped at the limit,
# so the machine never holds what it would have grown to.
watch_memory() {
  local until=$((${EPOCHREALTIME/./} + $1 * 1000000)) rss
  while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended $2"
    rss=$(status_kb VmRSS)
    [ "${rss:-0}" -lt "$limit_kb" ] || fail "holds $((rss / 1024)) MB $2"
    sleep 0.02
  done
}

# Sets `peak` to the most resident memory the game has held, in MB; fails, saying "held ... $1", when it
# reached `limit_kb`.
check_peak() {
  local kb
  kb=$(status_kb VmHWM)
  peak=$((${kb:-0} / 1024))
  [ "${kb:-0}" -lt "$limit_kb" ] || fail "held $peak MB at most $1"
}
