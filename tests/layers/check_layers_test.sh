#!/usr/bin/env bash
# The layer check run on a copy of src/ with one include planted at a time: it must refuse each that
# points up a layer or reaches SDL, however the include is written, and let the others pass.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$here/../..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$repo/scripts/check-layers.sh" "$work/scripts/"
cp -r "$repo/src" "$work/src"

if ! bash "$work/scripts/check-layers.sh" >/dev/null 2>"$work/err"; then
  echo "the tree as it is fails the check:" && cat "$work/err"
  exit 1
fi

failures=0
# file under src/ | include planted at its end | whether the check must refuse it
while IFS='|' read -r file include refused; do
  cp "$work/src/$file" "$work/saved"
  echo "$include" >>"$work/src/$file"
  if bash "$work/scripts/check-layers.sh" >/dev/null 2>"$work/err"; then
    verdict=no
  else
    verdict=yes
    grep -q "^src/$file:" "$work/err" || verdict="yes, but not naming src/$file"
  fi
  if [[ $verdict != "$refused" ]]; then
    echo "$file + $include: refused $verdict, expected $refused"
    cat "$work/err"
    failures=$((failures + 1))
  fi
  cp "$work/saved" "$work/src/$file"
done <<'CASES'
gale2d/Gale.cpp|#include <rooms/Room.hpp>|yes
gale2d/Gale.cpp|#include "rooms/Room.hpp"|yes
gale2d/Gale.cpp|#  include <kit/../rooms/Room.hpp>|yes
gale2d/Handler.hpp|#include <Main.hpp>|yes
kit/Lib.cpp|#include <gale2d/Gale.hpp>|yes
kit/Lib.cpp|#include <kit/backend/sdl/SdlBackend.hpp>|yes
gale2d/Gale.cpp|#include <SDL.h>|yes
gale2d/Gale.cpp|#include <kit/Lib.hpp>|no
gale2d/Gale.cpp|#include <vector>|no
rooms/Credits.cpp|#include <gale2d/Gale.hpp>|no
main.cpp|#include <kit/backend/sdl/SdlBackend.hpp>|no
CASES
exit $((failures > 0))
