#!/usr/bin/env bash
# Builds a board image and runs it under QEMU, with the simulator's headless options handed to
# the program through semihosting; the files it writes are the ones the simulator writes for
# the same options.
#
#   scripts/board.sh [--showcase|--panel] --board CPU [--showcase|--panel] [OPTION]...
#   (./scripts/run.sh --board CPU ... calls this)
#
# CPU is cortex-m7 (QEMU mps2-an500) or cortex-m3 (mps2-an385); cortex-m7-trimmed is the M7
# image with only the driver features its bitmaps need (CMakePresets.json). --panel runs the boot
# screen's image for a board whose display is an SPI panel with its own memory (cortex-m3 only):
# it draws in two blocks of four lines into a model of the panel, and all its RAM is the board's
# 16 KB block RAM. --help lists the options the
# board supports; one it cannot honour is refused with status 2. Time on the board is its own:
# QEMU counts one nanosecond per instruction (-icount shift=0) and skips the time the core
# sleeps, so a run takes what its instructions take.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    echo "usage: ./scripts/run.sh --board CPU [--showcase|--panel] [OPTION]...   (CPU: cortex-m7 or cortex-m3; --panel: cortex-m3)"
}

target=simulator
image=norvax_boot
# pick_image ARG: true when ARG chose the showcase or the panel image.
pick_image() {
    case "$1" in
    --showcase) target=showcase image=norvax_showcase ;;
    --panel) target=simulator_panel image=norvax_boot_panel ;;
    *) return 1 ;;
    esac
}
if pick_image "${1:-}"; then
    shift
fi
if [ "${1:-}" != "--board" ]; then
    usage >&2
    exit 2
fi
cpu="${2:-}"
shift 2 || shift $#
case "$cpu" in
cortex-m7 | cortex-m7-trimmed) machine=mps2-an500 ;;
cortex-m3) machine=mps2-an385 ;;
cortex-m0plus)
    echo "board.sh: cortex-m0plus images build and link (cmake --preset cortex-m0plus), but no emulated board runs them" >&2
    exit 2
    ;;
*)
    echo "board.sh: '$cpu' is no board CPU" >&2
    usage >&2
    exit 2
    ;;
esac
if pick_image "${1:-}"; then
    shift
fi
if [ "$image" = norvax_boot_panel ] && [ "$cpu" != cortex-m3 ]; then
    echo "board.sh: the panel image is built for cortex-m3 (the block RAM of mps2-an385's memory map)" >&2
    exit 2
fi

# QEMU joins the arguments with blanks and reads commas as separators (a doubled comma is
# one comma): an argument with a blank cannot be handed on.
qemuArgs="arg=$image"
for a in "$@"; do
    case "$a" in
    *[[:space:]]*)
        echo "board.sh: the board's command line cannot hold an argument with blanks: '$a'" >&2
        exit 2
        ;;
    esac
    qemuArgs="$qemuArgs,arg=${a//,/,,}"
done

"$root/scripts/deps.sh" board
build="$root/build-$cpu"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if [ ! -f "$build/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset "$cpu") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
cmake --build "$build" -j"$(nproc)" --target "$target" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
rm -f "$log"
trap - EXIT

if [ "${1:-}" = "--help" ]; then
    usage
fi
# The boards' Ethernet controller is not connected: QEMU's one warning about it is dropped.
exec qemu-system-arm -M "$machine" -display none -monitor none -serial none -nic none \
    -icount shift=0,sleep=off -semihosting-config "enable=on,target=native,$qemuArgs" \
    -kernel "$build/bin/$image.elf" 2> >(grep -v "^qemu-system-arm: warning: nic lan9118.0 has no peer$" >&2)
