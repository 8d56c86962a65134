#!/bin/sh
# Regenerates the widget tests' font: DejaVu Sans at 12 px, printable ASCII and the ellipsis,
# 4 bits per pixel with kerning, written by the converter and compiled into the widget tests.
#   tests/widgets/fonts/regenerate.sh BUILD_DIR [OUT_DIR]
# With NO_BUILD=1 the converter already in BUILD_DIR is used as it is.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
ttf=${FONT_FILE:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
out=${2:-"$here"}
if [ "${NO_BUILD:-0}" != 1 ]; then
    cmake --build "$build" --target fontconvert
fi
"$build/bin/fontconvert" --ttf "$ttf" --size 12 --bpp 4 --class generated --kerning \
    --range 20-7E --range 2026-2026 --fallback 3F --ellipsis 2026 --name widgets_sans_12 \
    --out "$out/Font_widgets_sans_12.cpp"
