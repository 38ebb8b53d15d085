#!/usr/bin/env bash
# Lays every generated picture side by side, enlarged, in build/contact-sheet.png, to judge the art at a glance.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/game
[ -f "$game/manifest" ] || cmake --build build --target korvel_assets
cd "$game"
montage $(find img faces battles -name '*.png' | sort) -filter point -resize 200% -geometry '400x240>+6+6' \
  -tile 6x -background '#333' ../contact-sheet.png
echo "build/contact-sheet.png"
