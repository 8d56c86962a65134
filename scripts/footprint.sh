#!/usr/bin/env bash
# The footprint of the board images: builds the presets named (default cortex-m7 and
# cortex-m7-trimmed, see CMakePresets.json) and prints, per image, flash (text, read-only data
# and the initial values of data) and static RAM (data and zeroed data; the frame buffers and
# the reserved stack apart) for each library the image links and in all, then the largest
# symbols. The per-library figures come from the link map and count merged strings before
# merging; the totals are the image's own sections.
#
# An image whose display is an SPI panel (cortex-m3: norvax_boot_panel, all its RAM in the
# board's 16 KB block RAM) also gets its RAM in all: data, zeroed data (the line blocks in it),
# the most stack the checked image used in 241 frames under QEMU (the start-up paints the stack)
# and the heap (none: malloc cannot link); the panel's memory and the checked image's own data
# are apart.
#
#   scripts/footprint.sh [PRESET...]      e.g. scripts/footprint.sh cortex-m7 cortex-m3
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(cortex-m7 cortex-m7-trimmed)

# ram_in_all ELF BUILD: the RAM in all of a panel image (the checked image ELF or its _plain
# twin), with the stack the checked image used in 241 frames of its screen.
ram_in_all() {
    local elf="$1" build="$2" checked peak
    checked="${elf%_plain.elf}"
    checked="$(basename "${checked%.elf}")"
    peak="$(cd "$build" && "$root/scripts/board.sh" --panel --board "$preset" --headless --frames 241 --stack-usage |
        sed -n 's/^stack: \([0-9]*\) of.*/\1/p')"
    [ -n "$peak" ] || { echo "footprint: $checked did not report its stack" >&2; exit 1; }
    { arm-none-eabi-size -A "$elf"; arm-none-eabi-nm -S -C "$elf" | grep '::lineBlocks$'; } | awk -v peak="$peak" -v img="$checked" '
        $1 == ".data" { data = $2; start = $3 }
        $1 == ".bss" { bss = $2 }
        $1 == ".stack" { end = $3 + $2 }
        /::lineBlocks$/ { blocks = 0; h = tolower($2); for (i = 1; i <= length(h); i++) blocks = blocks * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1 }
        END {
            total = data + bss + peak
            printf "  RAM in all: data %d + zeroed data %d (of it the line blocks %d) + stack at its peak %d (%s, 241 frames) + heap 0 = %d B (%.1f KB) of the %d B block RAM\n",
                   data, bss, blocks, peak, img, total, total / 1024, end - start
        }'
}

"$root/scripts/deps.sh" board
for preset in "${presets[@]}"; do
    build="$root/build-$preset"
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$root/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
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
            $1 == ".hostbss" { check = $2 }
            $1 == ".panel" { panel = $2 }
            END {
                printf "  %-22s %10d %10d   (%.1f KB flash, %.1f KB RAM)\n", "image", flash, ram, flash / 1024, ram / 1024
                if (panel) printf "  panel memory %d B (the panel'"'"'s own), checked image'"'"'s own data %d B apart, stack reserved %d B; heap: none\n", panel, check, stack
                else printf "  frame buffers %d B, stack reserved %d B; heap: none\n", fb, stack
            }'
        if arm-none-eabi-size -A "$elf" | grep -q '^\.panel '; then
            ram_in_all "$elf" "$build"
        fi
        echo "  largest symbols:"
        arm-none-eabi-nm --size-sort -S -C "$elf" | grep -v -i -E ' [bB] .*(frameBuffers|panelMemory)' | tail -n 8 |
            awk '{ size = 0; for (i = 1; i <= length($2); i++) size = size * 16 + index("0123456789abcdef", tolower(substr($2, i, 1))) - 1;
                   $1 = ""; $2 = ""; sub(/^  /, ""); printf "    %8d  %s\n", size, $0 }' | cut -c1-110
    done
done
