#!/bin/sh
# The showcase's committed assets are what its regenerate scripts make: on a copy of the
# showcase every script runs (pictures, bitmaps, fonts, texts, film, screens) and the copy
# must equal the original file for file; the same for the specified application's screens.
#   tests/showcase/regenerate.sh BUILD REPOSITORY
set -eu
build=$(cd "${1:?usage: regenerate.sh BUILD REPOSITORY}" && pwd)
root=$(cd "${2:?usage: regenerate.sh BUILD REPOSITORY}" && pwd)
work=$build/tests/showcase_regenerated
rm -rf "$work"
mkdir -p "$work"
cp -R "$root/showcase" "$work/showcase"
for what in images fonts texts videos; do
    "$work/showcase/assets/$what/regenerate.sh" "$build" >"$work/$what.log" 2>&1 || { cat "$work/$what.log"; exit 1; }
done
"$build/bin/newscreen" "$work/showcase" >/dev/null
diff -r "$root/showcase" "$work/showcase"
# The specified application's generated bases are newscreen's too (its boot screen's view
# base is drawn by hand and left alone).
mkdir -p "$work/app/generated"
cp -R "$root/screens.txt" "$root/gui" "$work/app/"
cp -R "$root/generated/gui_generated" "$work/app/generated/"
"$build/bin/newscreen" "$work/app" >/dev/null
diff -r "$root/generated/gui_generated" "$work/app/generated/gui_generated"
diff -r "$root/gui" "$work/app/gui"
echo "showcase: the committed assets are what the scripts make"
