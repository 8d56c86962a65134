#!/bin/sh
# Regenerates the logo artwork and the bitmap database from it.
#   assets/images/regenerate.sh BUILD_DIR
# BUILD_DIR is a configured build folder; the two tools are built there first.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target norvaxlogo imageconvert
"$build/bin/norvaxlogo" "$root/assets/images/NORVAX.png"
"$build/bin/imageconvert" -o "$root/generated/images" --size 150x29 -f ARGB8888 "$root/assets/images/NORVAX.png"
