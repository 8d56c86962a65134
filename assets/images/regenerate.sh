#!/bin/sh
# Regenerates the logo artwork and the bitmap database from it.
#   assets/images/regenerate.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR is a configured build folder; the two tools are built there first. Without OUT_DIR
# the artwork goes to assets/images and the database to generated/images; with OUT_DIR both go
# there (OUT_DIR/NORVAX.png, OUT_DIR/include/images, OUT_DIR/src). With NO_BUILD=1 the tools
# already in BUILD_DIR are used as they are.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
art=${2:-"$root/assets/images"}
out=${2:-"$root/generated/images"}
if [ "${NO_BUILD:-0}" != 1 ]; then
    cmake --build "$build" --target norvaxlogo imageconvert
fi
"$build/bin/norvaxlogo" "$art/NORVAX.png"
"$build/bin/imageconvert" -o "$out" --size 150x29 -f ARGB8888 "$art/NORVAX.png"
