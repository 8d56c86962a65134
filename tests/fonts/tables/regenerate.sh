#!/bin/sh
# Regenerates the test fonts: one small font of DejaVu Sans per font class, written by the
# converter, compiled into the font tests and read back there.
#   tests/fonts/tables/regenerate.sh BUILD_DIR [OUT_DIR]
# With NO_BUILD=1 the converter already in BUILD_DIR is used as it is.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
ttf=${FONT_FILE:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
out=${2:-"$here"}
if [ "${NO_BUILD:-0}" != 1 ]; then
    cmake --build "$build" --target fontconvert
fi
for class in generated unmapped compressed compressed-unmapped; do
    name=$(echo "test_$class" | tr - _)
    "$build/bin/fontconvert" --ttf "$ttf" --size 13 --bpp 4 --class "$class" --kerning \
        --chars "?AVTogj" --range 2026-2026 --ellipsis 2026 --name "$name" --out "$out/Font_$name.cpp"
done
