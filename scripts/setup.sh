#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window test need, and any more named on the
# command line (the fuzzing script names its compiler). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libcairo2-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb x11-utils xdotool imagemagick sox
  # SDL draws its error box with the X server's own fonts, which Xvfb alone lacks.
  xfonts-base
  clang-format-14 clang-tidy-16
  # Only the resampler benchmark links these, to compare ours with them; the game never does.
  libsoxr-dev libsamplerate0-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
