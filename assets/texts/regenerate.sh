#!/bin/sh
# Regenerates the text tables from texts.txt.
#   assets/texts/regenerate.sh BUILD_DIR [OUT_DIR]
# OUT_DIR (default generated/texts) receives include/texts and src; with NO_BUILD=1 the
# converter already in BUILD_DIR is used as it is.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-"$root/generated/texts"}
if [ "${NO_BUILD:-0}" != 1 ]; then
    cmake --build "$build" --target textconvert
fi
"$build/bin/textconvert" -o "$out" "$root/assets/texts/texts.txt"
