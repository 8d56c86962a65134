#!/usr/bin/env bash
# The board images against the simulator: builds the Cortex-M7 and Cortex-M3 images, the M7
# ones with only the used driver features, and the Cortex-M0+ ones (which only have to link),
# runs them (and the Cortex-M3 boot screen into an SPI panel model) under QEMU with the input
# scripts of tests/board and compares every image they write with the one the simulator's
# headless run writes for the same options: the same bytes (BMP), or no differing pixel (PNG, through the
# simulator's --compare). Also checks the board's command line: --help, and an option the
# board cannot honour refused with status 2.
#
#   scripts/board_check.sh [DESKTOP_BUILD]     (default build/, with the simulator and showcase)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
desktop="$(cd "${1:-$root/build}" && pwd)"
here="$root/tests/board"
jobs="$(nproc)"

"$root/scripts/deps.sh" board
cmake --build "$desktop" -j"$jobs" --target simulator showcase >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
compared=0

fail() {
    echo "board: $*" >&2
    failed=1
}

# run_desktop DIR PROGRAM OPTION...: the simulator's headless run in DIR.
run_desktop() {
    local dir="$1" program="$2"
    shift 2
    mkdir -p "$dir"
    (cd "$dir" && "$desktop/bin/$program" --headless "$@")
}

# run_board DIR CPU [--showcase] OPTION...: the board image's run in DIR.
run_board() {
    local dir="$1" cpu="$2"
    shift 2
    mkdir -p "$dir"
    (cd "$dir" && "$root/scripts/board.sh" --board "$cpu" "$@")
}

# same_files EXPECTED_DIR ACTUAL_DIR WHAT [SKIPPED]: every image of EXPECTED_DIR is in ACTUAL_DIR
# with the same bytes.
same_files() {
    local expected="$1" actual="$2" what="$3" skipped="${4:-}"
    for file in "$expected"/*.bmp; do
        local name
        name="$(basename "$file")"
        if [ -n "$skipped" ] && [ "$name" = "$skipped" ]; then
            continue
        fi
        compared=$((compared + 1))
        if [ ! -f "$actual/$name" ]; then
            fail "$what: $name was not written"
        elif ! cmp -s "$file" "$actual/$name"; then
            fail "$what: $name differs from the simulator's"
        fi
    done
}

for cpu in cortex-m7 cortex-m3 cortex-m0plus cortex-m7-trimmed; do
    build="$root/build-$cpu"
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
        (cd "$root" && cmake --preset "$cpu" >"$work/configure-$cpu.log" 2>&1) || { cat "$work/configure-$cpu.log"; exit 1; }
    fi
    cmake --build "$build" -j"$jobs" >"$work/build-$cpu.log" 2>&1 || { cat "$work/build-$cpu.log"; exit 1; }
    if grep -q 'warning:' "$work/build-$cpu.log"; then
        grep 'warning:' "$work/build-$cpu.log" >&2
        fail "$cpu: the build has warnings"
    fi
done

run_desktop "$work/desktop/boot" norvax_simulator --frames 241 --input "$here/boot.txt" --screenshot boot_end.png
run_desktop "$work/desktop/showcase" norvax_showcase --frames 141 --input "$here/showcase.txt"
for cpu in cortex-m7 cortex-m3 cortex-m7-trimmed; do
    run_board "$work/$cpu/boot" "$cpu" --headless --frames 241 --input "$here/boot.txt" --screenshot boot_end.png ||
        fail "$cpu: the boot screen run failed"
    same_files "$work/desktop/boot" "$work/$cpu/boot" "$cpu boot screen"
    compared=$((compared + 1))
    "$desktop/bin/norvax_simulator" --headless --frames 241 --compare "$work/$cpu/boot/boot_end.png" ||
        fail "$cpu: the PNG image of frame 241 differs from the simulator's"
    run_board "$work/$cpu/showcase" "$cpu" --showcase --headless --frames 141 --input "$here/showcase.txt" ||
        fail "$cpu: the showcase run failed"
    same_files "$work/desktop/showcase" "$work/$cpu/showcase" "$cpu showcase" showcase_video.bmp
done

# The boot screen on a board whose display is an SPI panel: drawn in line blocks into the panel
# model, the images are the panel's memory. All its RAM is the 16 KB block RAM, the stack taking
# what data leaves: a stack used to its last word may have run over the data.
run_board "$work/panel/boot" cortex-m3 --panel --headless --frames 241 --input "$here/boot.txt" --screenshot boot_end.png \
    --stack-usage >"$work/panel-stack.txt" || fail "cortex-m3 panel: the boot screen run failed"
read -r used reserved < <(sed -n 's/^stack: \([0-9]*\) of \([0-9]*\) bytes used$/\1 \2/p' "$work/panel-stack.txt") || true
if [ -z "${used:-}" ] || [ "$used" -ge "$reserved" ]; then
    fail "cortex-m3 panel: the stack ($(cat "$work/panel-stack.txt")) does not stay within the 16 KB of RAM"
fi
same_files "$work/desktop/boot" "$work/panel/boot" "cortex-m3 panel boot screen"
compared=$((compared + 1))
"$desktop/bin/norvax_simulator" --headless --frames 241 --compare "$work/panel/boot/boot_end.png" ||
    fail "cortex-m3 panel: the PNG image of frame 241 differs from the simulator's"

if ! "$root/scripts/board.sh" --board cortex-m7 --help >"$work/help.txt" 2>&1 || ! grep -q -- "--screenshot FILE" "$work/help.txt"; then
    fail "--help does not list the board's options"
fi
status=0
"$root/scripts/board.sh" --board cortex-m3 --zoom 2 >/dev/null 2>&1 || status=$?
if [ "$status" -ne 2 ]; then
    fail "--zoom on the board ended with status $status, not 2"
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "board: $compared images of the Cortex-M7 (full and trimmed), Cortex-M3 and Cortex-M3 panel images equal the simulator's"
