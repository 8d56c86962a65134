#!/bin/sh
# Regenerates the showcase's text tables from texts.txt.
#   showcase/assets/texts/regenerate.sh BUILD_DIR
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR}
app=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target textconvert
"$build/bin/textconvert" -o "$app/generated/texts" "$app/assets/texts/texts.txt"
