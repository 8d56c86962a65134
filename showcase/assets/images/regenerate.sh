#!/bin/sh
# Regenerates the showcase's artwork and its bitmap database.
#   showcase/assets/images/regenerate.sh BUILD_DIR
# BUILD_DIR is a configured build folder; the tools are built there first. The swatch is
# converted once per format and L8 compression, under the name of each (SWATCH_RGB565, ...):
# every format the 16-bit display draws. It draws no 24-bit bitmaps (RGB888 and
# COMPRESSED_RGB888); a 24-bit palette (L8_RGB888) it does.
set -eu
build=${1:?usage: regenerate.sh BUILD_DIR}
app=$(cd "$(dirname "$0")/../.." && pwd)
art=$app/assets/images
cmake --build "$build" --target showcaseart imageconvert
"$build/bin/showcaseart" "$art"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in ARGB8888 RGB565 RGB565A8 L8_ARGB8888 L8_RGB888 L8_RGB565 L4 RLE LZW9 \
    COMPRESSED_RGB565 COMPRESSED_ARGB8888; do
    cp "$art/SWATCH.png" "$tmp/SWATCH_$name.png"
done
"$build/bin/imageconvert" -o "$app/generated/images" \
    -f ARGB8888 "$tmp/SWATCH_ARGB8888.png" -f RGB565 "$tmp/SWATCH_RGB565.png" -f RGB565A8 "$tmp/SWATCH_RGB565A8.png" \
    -f L8_ARGB8888 "$tmp/SWATCH_L8_ARGB8888.png" -f L8_RGB888 "$tmp/SWATCH_L8_RGB888.png" \
    -f L8_RGB565 "$tmp/SWATCH_L8_RGB565.png" \
    -f L8_ARGB8888 -c L4 "$tmp/SWATCH_L4.png" -c RLE "$tmp/SWATCH_RLE.png" -c LZW9 "$tmp/SWATCH_LZW9.png" \
    -c NONE -f COMPRESSED_RGB565 "$tmp/SWATCH_COMPRESSED_RGB565.png" \
    -f COMPRESSED_ARGB8888 "$tmp/SWATCH_COMPRESSED_ARGB8888.png" \
    -f RGB565 "$art/CARD.png" \
    -f ARGB8888 "$art/BUTTON_LEFT.png" "$art/BUTTON_LEFT_PRESSED.png" "$art/BUTTON_RIGHT.png" \
    "$art/BUTTON_RIGHT_PRESSED.png" "$art/BUTTON_PLUS.png" "$art/BUTTON_PLUS_PRESSED.png"
