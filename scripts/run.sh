#!/usr/bin/env bash
# Installs what is missing, builds the simulator and starts it. Before the simulator's own
# options (which follow and are passed on):
#   --showcase   the showcase program instead
#   --app DIR    the application in DIR (made by build/bin/newscreen --new-app DIR NAME)
#   --watch      rebuild and restart whenever a source, asset or screens.txt of the
#                application changes (see scripts/watch.sh)
#   --board CPU  the board image for CPU (cortex-m7 or cortex-m3) under QEMU instead, with the
#                simulator's headless options (see scripts/board.sh)
#   --web        the simulator in a browser instead (see scripts/web.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--board" ] || { [ "${1:-}" = "--showcase" ] && [ "${2:-}" = "--board" ]; }; then
    exec "$root/scripts/board.sh" "$@"
fi
if [ "${1:-}" = "--web" ]; then
    shift
    exec "$root/scripts/web.sh" "$@"
fi
target=simulator
program=norvax_simulator
appdir=$root
watch=0
configure=()
while [ $# -gt 0 ]; do
    case "$1" in
    --showcase)
        target=showcase
        program=norvax_showcase
        appdir=$root/showcase
        shift
        ;;
    --app)
        appdir="$(cd "${2:?--app needs the application folder}" && pwd)"
        # The application's CMakeLists.txt names its program: hmi_add_program(TARGET OUTPUT_NAME NAME ...).
        target="$(sed -n 's/^\(hmi_add_program\|add_executable\)(\([A-Za-z0-9_]*\).*/\2/p' "$appdir/CMakeLists.txt" | head -n 1)"
        [ -n "$target" ] || { echo "run.sh: $appdir/CMakeLists.txt names no program (hmi_add_program)" >&2; exit 2; }
        program="$(sed -n 's/.*OUTPUT_NAME \([A-Za-z0-9_]*\).*/\1/p' "$appdir/CMakeLists.txt" | head -n 1)"
        program=${program:-$target}
        configure=(-DHMI_APPS="$appdir")
        shift 2
        ;;
    --watch)
        watch=1
        shift
        ;;
    *)
        break
        ;;
    esac
done
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build "$root/build" -j"$(nproc)" --target "$target"
if [ "$watch" = 1 ]; then
    exec "$root/scripts/watch.sh" "$root/build" "$target" "$appdir" "$root/build/bin/$program" "$@"
fi
exec "$root/build/bin/$program" "$@"
