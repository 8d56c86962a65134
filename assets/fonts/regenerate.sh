#!/bin/sh
# Regenerates the application's font tables from DejaVu Sans (Debian package
# fonts-dejavu-core). Each font holds only its fallback glyph, the question mark, in a fixed
# box; the 10-pixel glyph is hand-tuned pixel data, as small sizes render poorly.
#   assets/fonts/regenerate.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR is a configured build folder; the converter is built there first. OUT_DIR
# (default generated/fonts/src) receives the tables; with NO_BUILD=1 the converter already
# in BUILD_DIR is used as it is.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
ttf=${FONT_FILE:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
out=${2:-"$root/generated/fonts/src"}
if [ "${NO_BUILD:-0}" != 1 ]; then
    cmake --build "$build" --target fontconvert
fi
convert() {
    "$build/bin/fontconvert" --ttf "$ttf" --class unmapped --bpp 4 --chars "?" --fallback 3F --ellipsis 0 "$@"
}
convert --size 20 --name sans_20_4bpp --height 20 --baseline 20 --box 3F=9,14,14,1,11 \
    --out "$out/Font_sans_20_4bpp.cpp"
convert --size 40 --name sans_40_4bpp --height 40 --baseline 40 --box 3F=17,31,31,3,22 \
    --out "$out/Font_sans_40_4bpp.cpp"
convert --size 10 --name sans_10_4bpp --height 10 --baseline 10 --box 3F=5,8,8,0,5 \
    --pixels "3F=$root/assets/fonts/sans_10_question.hex" --out "$out/Font_sans_10_4bpp.cpp"
