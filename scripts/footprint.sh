#!/usr/bin/env bash
# The footprint of the board images: builds the presets named (default cortex-m7 and
# cortex-m7-trimmed, see CMakePresets.json) and prints, per image, flash (text, read-only data
# and the initial values of data) and static RAM (data and zeroed data; the frame buffers and
# the reserved stack apart) for each library the image links and in all, then the largest
# symbols. The per-library figures come from the link map and count merged strings before
# merging; the totals are the image's own sections.
#
#   scripts/footprint.sh [PRESET...]      e.g. scripts/footprint.sh cortex-m7 cortex-m3
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(cortex-m7 cortex-m7-trimmed)

"$root/scripts/deps.sh" board
for preset in "${presets[@]}"; do
    build="$root/build-$preset"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        (cd "$root" && cmake --preset "$preset" >/dev/null)
    fi
    cmake --build "$build" -j"$(nproc)" >/dev/null
    for elf in "$build"/bin/*.elf; do
        name="$(basename "$elf" .elf)"
        echo "== $name ($preset)"
        printf "  %-22s %10s %10s\n" library "flash (B)" "RAM (B)"
        awk -f "$root/scripts/footprint_map.awk" "${elf%.elf}.map" | grep -v '^@' | sort -k2 -n -r |
            awk '{ printf "  %-22s %10d %10d\n", $1, $2, $3 }'
        arm-none-eabi-size -A "$elf" | awk '
            $1 ~ /^\.(vectors|text|ARM\.exidx|ARM\.extab|init_array)$/ { flash += $2 }
            $1 == ".data" { flash += $2; ram += $2 }
            $1 == ".bss" { ram += $2 }
            $1 == ".framebuffers" { fb = $2 }
            $1 == ".stack" { stack = $2 }
            END {
                printf "  %-22s %10d %10d   (%.1f KB flash, %.1f KB RAM)\n", "image", flash, ram, flash / 1024, ram / 1024
                printf "  frame buffers %d B, stack reserved %d B; heap: none\n", fb, stack
            }'
        echo "  largest symbols:"
        arm-none-eabi-nm --size-sort -S -C "$elf" | grep -v -i ' [bB] .*frameBuffers' | tail -n 8 |
            awk '{ size = 0; for (i = 1; i <= length($2); i++) size = size * 16 + index("0123456789abcdef", tolower(substr($2, i, 1))) - 1;
                   $1 = ""; $2 = ""; sub(/^  /, ""); printf "    %8d  %s\n", size, $0 }' | cut -c1-110
    done
done
