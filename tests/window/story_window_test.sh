#!/usr/bin/env bash
# Plays the opening of the shipped game in a virtual X display: waits through both logos until the
# first dialogue stands still, takes a screenshot, checks that it is the headless back end's picture of that
# line pixel for pixel, clicks, and checks that only the dialogue line changed.
set -uo pipefail
source "$(dirname "$0")/wait_for_window.sh"
window_test "$1" story
closer=$(realpath "$2")
headless=$(realpath "$3")
in_display 1024x768x24 "$0" "$korvel" "$closer" "$headless"

# Number of pixels that differ between two pictures inside a region WxH+X+Y.
differ() {
  convert "$1" -crop "$3" +repage "$out/a.png"
  convert "$2" -crop "$3" +repage "$out/b.png"
  { compare -metric AE "$out/a.png" "$out/b.png" null: 2>&1 || true; } | cut -d" " -f1
  rm -f "$out/a.png" "$out/b.png"
}
# Number of distinct colours inside a region: 1 for a window still black.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

cd /
"$korvel" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!

window=$(wait_for_window Korvel 300)
[ -n "$window" ] || fail "no window titled Korvel"

# The logos fade and animate (the maker's logo swaps its two pictures four times a second) for about
# eleven seconds; the first dialogue then stands still. Still means unchanged over a second of shots.
still() {
  import -window "$window" "$out/first-line.png" || return 1
  for _ in 1 2 3 4 5 6; do
    sleep 0.15
    import -window "$window" "$out/now.png" || return 1
    [ "$(differ "$out/first-line.png" "$out/now.png" 800x480+0+0)" = 0 ] || return 1
  done
  [ "$(colours "$out/first-line.png" 800x340+0+0)" -gt 8 ]
}
start=$SECONDS
settled=""
while [ $((SECONDS - start)) -lt 90 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended"
  if [ $((SECONDS - start)) -ge 9 ] && still; then
    settled=yes
    break
  fi
  sleep 0.5
done
[ -n "$settled" ] || fail "no still picture within 90 seconds"
rm -f "$out/now.png"
echo "first dialogue after $((SECONDS - start)) s: $out/first-line.png"

"$headless" "$out/headless-first-line.png" || fail "no headless picture of the first line"
apart=$(differ "$out/first-line.png" "$out/headless-first-line.png" 800x480+0+0)
[ "$apart" = 0 ] || fail "$apart pixels of the window differ from the headless picture of the first line"

xdotool mousemove --window "$window" 400 200 click 1
sleep 1
import -window "$window" "$out/second-line.png"
echo "after one click: $out/second-line.png"

# The background and the speaker's face stay; only the line beside the face changes.
above=$(differ "$out/first-line.png" "$out/second-line.png" 800x350+0+0)
line=$(differ "$out/first-line.png" "$out/second-line.png" 656x124+144+356)
[ "$above" = 0 ] || fail "$above pixels above the dialogue line changed"
[ "$line" -gt 200 ] || fail "the click changed only $line pixels of the dialogue line"

close_game "$closer" "$pid"
echo "PASS"
