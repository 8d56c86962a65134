#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
# The end-to-end tests drive real windows on virtual displays; one that a loaded machine starved
# is run again, up to three times in all. A failure that repeats fails the run.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3
