#!/usr/bin/env bash
# Runs the shipped game in a virtual X display: the window, its title and size, still running after
# 3 seconds, a screenshot, then a close request that ends the process with status 0.
set -euo pipefail
korvel=$1
closer=$2
out=${WINDOW_TEST_OUT:-$(dirname "$korvel")/../window-test}
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$(dirname "$0")/window_session.sh" "$korvel" "$closer" "$out"
