#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (scripts/ctest.sh: only the
# window tests are tried again when they fail; HMI_WARNINGS_AS_ERRORS=ON, which CI sets, makes
# every compiler warning an error). With --web, the web build's instead: the core and driver tests under Node (build-web), then the pages in headless
# Chromium against the desktop's headless images (web/node/check.mjs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
    "$root/scripts/deps.sh"
    "$root/scripts/deps.sh" web
    # Debian's emcc finds its JavaScript parser (acorn) only in Debian's Node module folder.
    export NODE_PATH=/usr/share/nodejs
    cd "$root"
    cmake --preset web
    cmake --build --preset web -j"$(nproc)"
    ctest --preset web -j"$(nproc)"
    # The desktop programs draw the reference images.
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$root/build" -j"$(nproc)" --target simulator showcase
    exec node "$root/web/node/check.mjs" "$root/build-web/site" "$root/build/bin"
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DHMI_WARNINGS_AS_ERRORS="${HMI_WARNINGS_AS_ERRORS:-OFF}"
cmake --build "$root/build" -j"$(nproc)"
"$root/scripts/ctest.sh" "$root/build" "$(nproc)"
