#!/bin/sh
# The README's walk-through of adding a screen, on a pristine copy of the committed showcase
# (git archive of HEAD, so a person's own screens in the working tree play no part): newscreen
# adds the screen Hello, a text and an image are added and regenerated, the view is the one
# the committed README shows, and the copy is built against the libraries of BUILD. Then:
# - a swipe to the right from the first screen reaches Hello, drawn as tests/newscreen/hello.png;
# - Hello's button leads back to the first screen (the showcase's golden texts.png);
# - newscreen --remove Hello gives back the committed showcase, file for file.
#   tests/newscreen/run.sh BUILD REPOSITORY [SANITIZE]   (SANITIZE: ON when BUILD has sanitizers)
set -eu
build=$(cd "${1:?usage: run.sh BUILD REPOSITORY}" && pwd)
root=$(cd "${2:?usage: run.sh BUILD REPOSITORY}" && pwd)
here=$root/tests/newscreen
work=$build/tests/newscreen_copy
rm -rf "$work"
mkdir -p "$work/pristine"
git -C "$root" archive HEAD showcase README.md | tar -x -C "$work/pristine"
cp -R "$work/pristine/showcase" "$work/showcase"
app=$work/showcase

"$build/bin/newscreen" "$app" Hello
printf 'text T_HELLO TITLE\tHello, world!\n' >>"$app/assets/texts/texts.txt"
cp "$app/assets/images/CARD.png" "$app/assets/images/HELLO.png"
sed -i 's#"$art/BUTTON_PLUS_PRESSED.png"$#"$art/BUTTON_PLUS_PRESSED.png" "$art/HELLO.png"#' \
    "$app/assets/images/regenerate.sh"
"$app/assets/texts/regenerate.sh" "$build" >/dev/null
"$app/assets/images/regenerate.sh" "$build" >/dev/null 2>&1
grep -q BITMAP_HELLO_ID "$app/generated/images/include/images/BitmapDatabase.hpp"

# The README's two C++ blocks are the view's header and source.
readmeBlock() {
    awk -v n="$1" '/^   ```cpp$/ { block++; inside = (block == n); next }
                   /^   ```$/ { inside = 0 }
                   inside { sub(/^   /, ""); print }' "$work/pristine/README.md"
}
readmeBlock 1 >"$app/gui/include/gui/hello_screen/HelloView.hpp"
readmeBlock 2 >"$app/gui/src/hello_screen/HelloView.cpp"

cmake -S "$here" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHMI_ROOT="$root" \
    -DHMI_BUILD="$build" -DSHOWCASE_COPY="$app" -DHMI_SANITIZE="${3:-OFF}" >/dev/null
cmake --build "$work/build" -j6 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
if grep -q 'warning:' "$work/build.log"; then
    grep 'warning:' "$work/build.log"
    exit 1
fi

program=$work/build/bin/norvax_showcase
cd "$work"
"$program" --headless --frames 30 --input "$here/swipe_right.txt" --screenshot hello.png --compare "$here/hello.png"
"$program" --headless --frames 50 --input "$here/swipe_right_and_press.txt" --screenshot back.png \
    --compare "$root/tests/e2e/showcase/texts.png"

# The removal undoes the addition, texts and image included.
"$build/bin/newscreen" --remove "$app" Hello >/dev/null
diff -r "$work/pristine/showcase" "$app"
echo "newscreen: the new screen is reached, drawn and left again, and removed without a trace"
