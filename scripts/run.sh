#!/usr/bin/env bash
# Installs what is missing, builds the simulator and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)" --target simulator
exec "$root/build/bin/norvax_simulator" "$@"
