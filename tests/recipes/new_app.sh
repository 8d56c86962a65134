#!/bin/sh
# A new application in one command, as the README has it, in a pristine copy of the committed
# tree (git archive of HEAD): newscreen --new-app makes the folder, ./scripts/run.sh --app
# builds and starts it (headless here), its first screen shows its name over the logo
# (tests/recipes/new_app_main.png), and newscreen adds a second screen that --screen reaches.
#   tests/recipes/new_app.sh BUILD REPOSITORY
set -eu
build=$(cd "${1:?usage: new_app.sh BUILD REPOSITORY}" && pwd)
root=$(cd "${2:?usage: new_app.sh BUILD REPOSITORY}" && pwd)
work=$build/tests/new_app
rm -rf "$work"
mkdir -p "$work/copy"
git -C "$root" archive HEAD | tar -x -C "$work/copy"
cd "$work/copy"
log=$work/log.txt
run() {
    "$@" >>"$log" 2>&1 || { tail -n 30 "$log"; echo "new_app: failed: $*"; exit 1; }
}
run cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run cmake --build build -j4 --target newscreen
run build/bin/newscreen --new-app apps/thermostat Thermostat
run ./scripts/run.sh --app apps/thermostat --headless --frames 3 --compare "$root/tests/recipes/new_app_main.png"
run build/bin/newscreen apps/thermostat Settings
run ./scripts/run.sh --app apps/thermostat --headless --frames 3 --screen settings --screenshot out/settings.png
status=0
build/bin/thermostat --headless --frames 3 --screen Nowhere 2>"$work/err.txt" || status=$?
[ "$status" = 2 ] && grep -q "there is no screen 'Nowhere'; the screens are Main, Settings" "$work/err.txt" || {
    cat "$work/err.txt"
    echo "new_app: an unknown screen gave status $status"
    exit 1
}
echo "new_app: made, built, started, and grown by a screen"
