#!/usr/bin/env bash
# Fails on any #include in src/ that points up a layer or reaches a library its layer does not own.
#
#   layer    files                                       may include
#   kit      src/kit/ but its backend/sdl/               kit
#   kit_sdl  src/kit/backend/sdl/                        kit, kit_sdl
#   gale2d   src/gale2d/                                 kit, gale2d
#   game     src/utils/, src/rooms/, the rest of src/    kit, gale2d, game
#   shell    src/main.cpp, src/ApplicationMain.*         every layer
#
# SDL headers belong to kit_sdl alone; cairo and FreeType headers to the sources (.cpp) of
# kit and kit_sdl, so that no header hands them to a layer above. A quoted include names a file in src/;
# one in angle brackets that names a file in src/ is held to the layers as well, since it finds it there.
set -euo pipefail
cd "$(dirname "$0")/.."

# Sets `layer` for a path relative to src/.
place() {
  case "$1" in
    kit/backend/sdl/*) layer=kit_sdl ;;
    kit/*) layer=kit ;;
    gale2d/*) layer=gale2d ;;
    main.cpp | ApplicationMain.*) layer=shell ;;
    *) layer=game ;;
  esac
}

# Sets `allowed` to the layers a layer may include.
reach() {
  case "$1" in
    kit) allowed="kit" ;;
    kit_sdl) allowed="kit kit_sdl" ;;
    gale2d) allowed="kit gale2d" ;;
    game) allowed="kit gale2d game" ;;
    shell) allowed="kit kit_sdl gale2d game shell" ;;
  esac
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

# A cairo or FreeType header, fine only in the sources of kit and kit_sdl.
painter() {
  if [[ ($from != kit && $from != kit_sdl) || $file != *.cpp ]]; then
    fault "$where: $from includes $1; cairo and FreeType belong to the .cpp files of kit and kit_sdl"
  fi
}

# An include of our own file `$2`, written `$1`, must point at a layer `from` may include.
keeps() {
  local target=${2#src/}
  [[ /$target/ != */./* && /$target/ != */../* ]] || target=$(realpath --relative-to=src "$2")
  place "$target"
  if [[ " $allowed " != *" $layer "* ]]; then
    fault "$where: $from includes $1 of $layer; $from may include: $allowed"
  fi
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  where="$file:$line"
  place "${file#src/}"
  from=$layer
  reach "$from"

  if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    name=${BASH_REMATCH[1]}
    # Where the compiler looks: beside the file first, then the include root.
    if [[ -f ${file%/*}/$name ]]; then
      keeps "\"$name\"" "${file%/*}/$name"
    elif [[ -f src/$name ]]; then
      keeps "\"$name\"" "src/$name"
    else
      fault "$where: \"$name\" is no file under src/"
    fi
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    name=${BASH_REMATCH[1]}
    case "$name" in
      SDL.h | SDL_*.h | SDL2/*)
        [[ $from == kit_sdl ]] || fault "$where: $from includes <$name>; SDL belongs to kit_sdl alone"
        ;;
      cairo.h | cairo-*.h | cairo/* | ft2build.h | freetype/*) painter "<$name>" ;;
      *)
        # The include root comes before the system's folders, so a name found there is ours.
        if [[ -f src/$name ]]; then keeps "<$name>" "src/$name"; fi
        ;;
    esac
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]+FT_ ]]; then
    painter "a FreeType header"
  fi
done < <(grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' src |
  sort -t: -k1,1 -k2,2n)

if ((faults > 0)); then
  echo "check-layers: $faults include(s) against the layers (docs/ARCHITECTURE.md)" >&2
  exit 1
fi
echo "check-layers: every include in src/ keeps to its layer"
