#!/usr/bin/env bash
# Reload on save, for ./scripts/run.sh --watch: runs PROGRAM, and whenever a source, an asset
# or screens.txt of the application in APP_DIR (or a framework source) changes, brings the
# generated files up to date (newscreen for screens.txt, the assets' regenerate.sh for an
# asset), rebuilds TARGET and starts the program again where it was: the same screen, zoom and
# window place (--resume). A build that fails leaves the running program alone and prints the
# compiler's first error. Waiting for a change is inotifywait's (inotify-tools), which sleeps
# in the kernel: nothing polls while nothing changes. The watch ends with the program.
#   scripts/watch.sh BUILD TARGET APP_DIR PROGRAM [OPTION]...
set -uo pipefail
build=${1:?usage: watch.sh BUILD TARGET APP_DIR PROGRAM [OPTION]...}
target=${2:?}
app=${3:?}
program=${4:?}
shift 4
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v inotifywait >/dev/null || { echo "watch: inotifywait is missing (apt-get install inotify-tools)" >&2; exit 2; }

work=$(mktemp -d)
state=$work/resume.txt
pid=0
watcher=0
cleanup() {
    [ "$watcher" -gt 0 ] && kill "$watcher" 2>/dev/null
    [ "$pid" -gt 0 ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# What is watched: the application's own folders and files, and the framework.
paths=()
for p in gui generated assets screens.txt main.cpp CMakeLists.txt simulator; do
    [ -e "$app/$p" ] && paths+=("$app/$p")
done
paths+=("$root/framework")
# Editors' hidden, swap and backup files, and a build folder in the application's folder,
# are no change of the application.
exclude="(^$app/build/|/\\.[^/]*\$|~\$|\\.sw[a-z]\$|/4913\$)"

start() {
    "$program" "$@" --resume "$state" &
    pid=$!
}

# Brings the generated files up to date for the changed paths, then builds the target; the
# build's output is in $work/build.log.
rebuild() {
    local changed=$1 kind
    if grep -q '/screens\.txt$' "$changed"; then
        cmake --build "$build" --target newscreen >"$work/build.log" 2>&1 &&
            "$build/bin/newscreen" "$app" >>"$work/build.log" 2>&1 || return 1
    fi
    for kind in images fonts texts videos; do
        if grep -q "^$app/assets/$kind/" "$changed" && [ -f "$app/assets/$kind/regenerate.sh" ]; then
            sh "$app/assets/$kind/regenerate.sh" "$build" >"$work/build.log" 2>&1 || return 1
        fi
    done
    cmake --build "$build" -j"$(nproc)" --target "$target" >"$work/build.log" 2>&1
}

start "$@"
echo "watch: $(basename "$program") runs; save a file of $app to rebuild and restart it"
while :; do
    inotifywait -q -r -e close_write,moved_to,create,delete --exclude "$exclude" --format '%w%f' \
        "${paths[@]}" >"$work/changed" 2>/dev/null &
    watcher=$!
    finished=0
    wait -n -p finished "$pid" "$watcher"
    status=$?
    if [ "$finished" = "$pid" ]; then
        # The person ended the program: the watch ends with its status.
        pid=0
        exit "$status"
    fi
    watcher=0
    # An editor saves in several steps; let it finish before building.
    sleep 0.2
    began=$(($(date +%s%N) / 1000000))
    if rebuild "$work/changed"; then
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        start "$@"
        echo "watch: $(head -n 1 "$work/changed") changed; rebuilt and restarted in" \
            "$(($(date +%s%N) / 1000000 - began)) ms"
    else
        echo "watch: the build failed, the program keeps running; the first error:"
        grep -m 1 -E '(fatal )?error' "$work/build.log" || tail -n 5 "$work/build.log"
    fi
done
