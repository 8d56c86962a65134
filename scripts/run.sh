#!/usr/bin/env bash
# Installs what is missing, builds the simulator and starts it. With --showcase first, the
# showcase program is built and started instead; the options that follow are the simulator's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target=simulator
program=norvax_simulator
if [ "${1:-}" = "--showcase" ]; then
    shift
    target=showcase
    program=norvax_showcase
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)" --target "$target"
exec "$root/build/bin/$program" "$@"
