#!/bin/sh
# scripts/watch.sh, the reload on save of ./scripts/run.sh --watch, on a stand-in application
# (a folder with gui/ and a build whose target fails while gui/a.cpp says "broken") and the
# real simulator in an offscreen window:
# - a saved file rebuilds the target and starts the program again, with --resume;
# - a build that fails leaves the program running and prints the compiler's first error;
# - while nothing changes, the watch uses no processor time;
# - the watch ends when the program does.
#   tests/recipes/watch.sh BUILD REPOSITORY
set -eu
build=$(cd "${1:?usage: watch.sh BUILD REPOSITORY}" && pwd)
root=$(cd "${2:?usage: watch.sh BUILD REPOSITORY}" && pwd)
work=$build/tests/watch
rm -rf "$work"
mkdir -p "$work/app/gui" "$work/project"
echo "int a;" >"$work/app/gui/a.cpp"
cat >"$work/project/compile.sh" <<SCRIPT
if grep -q broken '$work/app/gui/a.cpp'; then
    echo '$work/app/gui/a.cpp:1:1: error: broken on purpose'
    exit 1
fi
SCRIPT
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(watched NONE)
add_custom_target(app COMMAND sh "$work/project/compile.sh")
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null

export SDL_VIDEODRIVER=offscreen
"$root/scripts/watch.sh" "$work/build" app "$work/app" "$build/bin/norvax_simulator" --zoom 2 >"$work/watch.log" 2>&1 &
watch=$!
fail() {
    echo "watch test: $1"
    cat "$work/watch.log"
    kill "$watch" 2>/dev/null || true
    exit 1
}
# The newest simulator started by the watch (its pid), and wait until the log says $1.
program() { pgrep -n -f "$build/bin/norvax_simulator --zoom 2 --resume" || true; }
waitForLog() {
    for _ in $(seq 100); do
        grep -q "$1" "$work/watch.log" && return 0
        sleep 0.1
    done
    fail "no '$1' in the log"
}
waitForLog "runs; save a file"
sleep 0.5
first=$(program)
[ -n "$first" ] || fail "the program did not start"

# Idle: the watch and its inotifywait sleep (less than 0.05 s of processor time in a second).
before=$(ps -o times= -p "$watch" --ppid "$watch" | awk '{ t += $1 } END { print t + 0 }')
sleep 1
after=$(ps -o times= -p "$watch" --ppid "$watch" | awk '{ t += $1 } END { print t + 0 }')
[ "$before" = "$after" ] || fail "the watch used processor time while nothing changed ($before s, then $after s)"

echo "int a = 1;" >"$work/app/gui/a.cpp"
waitForLog "a.cpp changed; rebuilt and restarted in"
sleep 0.5
second=$(program)
[ -n "$second" ] && [ "$second" != "$first" ] || fail "the program was not started again"

echo "broken" >"$work/app/gui/a.cpp"
waitForLog "the build failed, the program keeps running; the first error:"
waitForLog "a.cpp:1:1: error: broken on purpose"
[ "$(program)" = "$second" ] || fail "a failed build replaced the program"

kill "$second"
for _ in $(seq 50); do
    kill -0 "$watch" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$watch" 2>/dev/null && fail "the watch outlived its program"
wait "$watch" || true
echo "watch: rebuilds and restarts on a save, keeps the program on a failed build, sleeps while idle"
