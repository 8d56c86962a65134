#!/usr/bin/env bash
# Prints the instructions one frame of each scene takes on the Cortex-M7 and Cortex-M3 boards,
# beside the target's own memset and memcpy of one 240 x 320 RGB565 frame:
#
#   ./scripts/board_scenes.sh [cortex-m7|cortex-m3 ...]     (both when none is named)
#
# The scenes are the boot screen (full, a full redraw; animation, an animation frame) and the
# host's scenes of bench/SceneScreen.hpp (text, image_bilinear, image_nearest, opaque_image),
# each redrawn whole. The host's video scene does not run on the boards: they have no JPEG
# decoder. Each board image (norvax_boot_frames, bench/board/BoardFrames.cpp) runs under QEMU
# with -icount shift=0, so an instruction takes one nanosecond, and counts N frames (FRAMES,
# 20 by default) against the board's CMSDK APB timer 0 at 25 MHz: one tick is 40
# instructions. The images are built with the board presets (build-cortex-m7, build-cortex-m3).
# When the desktop build (build/, or HOST_BUILD) has bench/scene_frames, each scene's frame
# buffer after the same frames is compared with the host's (column pixels: same, or DIFFERENT,
# which fails the run; - where there is nothing to compare).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cpus=("$@")
if [ ${#cpus[@]} -eq 0 ]; then
    cpus=(cortex-m7 cortex-m3)
fi
frames=${FRAMES:-20}
scenes=(memset memcpy full animation text image_bilinear image_nearest opaque_image)
command -v qemu-system-arm >/dev/null || { echo "board_scenes.sh: qemu-system-arm is not installed" >&2; exit 1; }
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
host="${HOST_BUILD:-$root/build}/bench/scene_frames"
[ -x "$host" ] || host=""
different=0

# The host's frame hash of a scene after the same frames, or nothing.
host_hash() {
    [ -n "$host" ] || return 0
    { "$host" "$1" "$frames" 2>/dev/null || true; } | sed -n "s/^$1: frame hash \([0-9]*\)$/\1/p"
}

printf '%-10s %-15s %12s %10s %10s %8s\n' board scene instructions x_memset x_memcpy pixels
for cpu in "${cpus[@]}"; do
    case "$cpu" in
    cortex-m7) machine=mps2-an500 ;;
    cortex-m3) machine=mps2-an385 ;;
    *)
        echo "board_scenes.sh: '$cpu' is no board with an emulated machine (cortex-m7, cortex-m3)" >&2
        exit 2
        ;;
    esac
    build="$root/build-$cpu"
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
        (cd "$root" && cmake --preset "$cpu") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    fi
    cmake --build "$build" -j"${JOBS:-8}" --target boot_frames_board >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    declare -A count=() pixels=()
    for scene in "${scenes[@]}"; do
        out=$(qemu-system-arm -M "$machine" -display none -monitor none -serial none -nic none \
            -icount shift=0,sleep=off \
            -semihosting-config "enable=on,target=native,arg=norvax_boot_frames,arg=$scene,arg=$frames" \
            -kernel "$build/bin/norvax_boot_frames.elf" 2>"$log") || { cat "$log" >&2; exit 1; }
        count[$scene]=$(echo "$out" | sed -n "s/^$scene: \([0-9]*\) instructions per frame$/\1/p")
        [ -n "${count[$scene]}" ] || { echo "board_scenes.sh: $cpu $scene printed: $out" >&2; exit 1; }
        hash=$(echo "$out" | sed -n "s/^$scene: frame hash \([0-9]*\)$/\1/p")
        pixels[$scene]=-
        if [ -n "$hash" ]; then
            expected=$(host_hash "$scene")
            if [ -n "$expected" ] && [ "$expected" = "$hash" ]; then
                pixels[$scene]=same
            elif [ -n "$expected" ]; then
                pixels[$scene]=DIFFERENT
                different=1
            fi
        fi
    done
    for scene in "${scenes[@]}"; do
        printf '%-10s %-15s %12d %10s %10s %8s\n' "$cpu" "$scene" "${count[$scene]}" \
            "$(awk -v n="${count[$scene]}" -v f="${count[memset]}" 'BEGIN { printf "%.2f", n / f }')" \
            "$(awk -v n="${count[$scene]}" -v f="${count[memcpy]}" 'BEGIN { printf "%.2f", n / f }')" \
            "${pixels[$scene]}"
    done
done
echo "(video: not on the boards, which have no JPEG decoder)"
[ -n "$host" ] || echo "(pixels: no desktop build with bench/scene_frames to compare with)"
exit "$different"
