#!/usr/bin/env bash
# Installs what is needed, builds, and plays the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target korvel korvel_assets
exec build/game/korvel
