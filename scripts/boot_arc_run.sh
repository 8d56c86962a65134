#!/usr/bin/env bash
# The long run of the boot arc: builds longrun/boot_arc_run (release settings) and runs it for
# TICKS ticks (default 10^7, about 4 minutes on this machine): angles within one turn, invalidation
# identical every turn, a full frame compared every 100,000 ticks.
#
#   scripts/boot_arc_run.sh [TICKS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"${BUILD_JOBS:-$(nproc)}" --target boot_arc_run >/dev/null
exec "$root/build/longrun/boot_arc_run" "${1:-10000000}"
