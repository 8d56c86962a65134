#!/bin/sh
# The README's recipe "Headless runs in a project's CI", run as pasted: its shell block is
# taken from the committed README and run in a pristine copy of the committed tree (git
# archive of HEAD, nothing built, no tests/golden/ or out/ folder), under a virtual display
# for the step a person does in the window (which --frames ends). Every command must succeed
# and leave the files the recipe names.
#   tests/recipes/ci_recipe.sh BUILD REPOSITORY
set -eu
build=$(cd "${1:?usage: ci_recipe.sh BUILD REPOSITORY}" && pwd)
root=$(cd "${2:?usage: ci_recipe.sh BUILD REPOSITORY}" && pwd)
work=$build/tests/ci_recipe
rm -rf "$work"
mkdir -p "$work/copy"
git -C "$root" archive HEAD | tar -x -C "$work/copy"
awk '/^## Headless runs in a project.s CI/ { section = 1 }
     section && /^```sh$/ { inside = 1; next }
     section && inside && /^```$/ { exit }
     section && inside { print }' "$work/copy/README.md" >"$work/recipe.sh"
test -s "$work/recipe.sh" || { echo "ci_recipe: no shell block in the README's CI recipe"; exit 1; }
cd "$work/copy"
# The window of the first step talks to the virtual display, not to the tests' offscreen driver.
unset SDL_VIDEODRIVER
# HMI_XVFB_DISPLAYS=FIRST-LAST: the virtual display's number is looked for from FIRST on.
first=""
if [ -n "${HMI_XVFB_DISPLAYS:-}" ]; then
    first="-n ${HMI_XVFB_DISPLAYS%-*}"
fi
# shellcheck disable=SC2086
xvfb-run $first -a -s "-screen 0 800x600x24" sh -eu "$work/recipe.sh" >"$work/recipe.log" 2>&1 || {
    tail -n 40 "$work/recipe.log"
    exit 1
}
for file in tests/session.txt tests/golden/session.png out/session.png out/frames/frame_000600.png out/stats.csv; do
    test -s "$file" || { echo "ci_recipe: the recipe left no $file"; exit 1; }
done
test ! -e out/session.png.diff.png
echo "ci_recipe: the README's CI recipe runs as pasted"
