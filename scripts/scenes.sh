#!/usr/bin/env bash
# Prints the instructions one frame of every scene takes, counted by callgrind, beside the
# instructions of a memset and a memcpy of one 240 x 320 RGB565 frame counted the same way:
#
#   ./scripts/scenes.sh [BUILD] [SCENE ...]     BUILD defaults to build (RelWithDebInfo)
#
# Each program runs twice, with FEW and MANY frames; start-up is the same in both, so one
# frame is the difference of the two counts over the difference of the frames. The scenes are
# bench/boot_frames (the boot screen), bench/scene_frames (bench/Scenes.hpp) and
# bench/showcase_frames (the showcase's screens: showcase_texts, ..., showcase_canvas).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
    scenes=(boot_full boot_animation text image_bilinear image_nearest opaque_image video jpeg
        showcase_texts showcase_bitmaps showcase_dynamic showcase_texturemap showcase_video showcase_canvas)
fi
few=${FEW:-2}
many=${MANY:-12}
command -v valgrind >/dev/null || { echo "scenes.sh: valgrind is not installed" >&2; exit 1; }
for program in boot_frames scene_frames showcase_frames; do
    [ -x "$build/bench/$program" ] || { echo "scenes.sh: $build/bench/$program is not built" >&2; exit 1; }
done
# Callgrind counts every repetition of a string instruction (rep stosb, rep movsb) as one
# instruction; glibc's large memset and memcpy use them. Its vector loops are used instead,
# in the floors and the scenes alike, so a byte counts what it costs a vector unit.
export GLIBC_TUNABLES=glibc.cpu.x86_rep_stosb_threshold=4294967295:glibc.cpu.x86_rep_movsb_threshold=4294967295
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The command line of one scene with n frames.
command_of() {
    case "$1" in
    boot_full) echo "$build/bench/boot_frames full $2" ;;
    boot_animation) echo "$build/bench/boot_frames animation $2" ;;
    # The showcase's still screens are redrawn whole, the others draw what they animate.
    showcase_texts | showcase_bitmaps) echo "$build/bench/showcase_frames ${1#showcase_} full $2" ;;
    showcase_*) echo "$build/bench/showcase_frames ${1#showcase_} animation $2" ;;
    *) echo "$build/bench/scene_frames $1 $2" ;;
    esac
}

# Total instructions of one run.
count() {
    local out="$work/$1.$2"
    # shellcheck disable=SC2046
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" $(command_of "$1" "$2") >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; echo "scenes.sh: $1 failed" >&2; return 1; }
    sed -n 's/^summary: //p' "$out.cg"
}

per_frame() {
    local a b
    a=$(count "$1" "$few")
    b=$(count "$1" "$many")
    echo $(((b - a) / (many - few)))
}

# Every run at once, a few at a time; the floors are measured in the same run of the script.
jobs=${JOBS:-4}
all=(memset memcpy "${scenes[@]}")
for s in "${all[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
    (per_frame "$s" >"$work/$s.result") &
done
wait
for s in "${all[@]}"; do
    [ -s "$work/$s.result" ] || { echo "scenes.sh: no count for $s" >&2; exit 1; }
done
memset=$(cat "$work/memset.result")
memcpy=$(cat "$work/memcpy.result")
printf '%-20s %12s %10s %10s\n' scene instructions x_memset x_memcpy
for s in "${all[@]}"; do
    n=$(cat "$work/$s.result")
    printf '%-20s %12d %10s %10s\n' "$s" "$n" \
        "$(awk -v n="$n" -v f="$memset" 'BEGIN { printf "%.2f", n / f }')" \
        "$(awk -v n="$n" -v f="$memcpy" 'BEGIN { printf "%.2f", n / f }')"
done
