#!/usr/bin/env bash
# The simulator in a web browser: ./scripts/run.sh --web [--showcase] [OPTIONS] comes here.
# Installs what is missing (emscripten, chromium), builds the web preset's pages into
# build-web/site, then
#   (no option)                     serves the site on 127.0.0.1 and prints the page's address;
#                                   Ctrl+C stops serving (--port N: another port than 8080)
#   --headless --frames N [--screenshot FILE] [--input FILE] [--compare GOLDEN]
#                                   runs the page in headless Chromium and writes the display
#                                   image of frame N (and the script's screenshots), as the
#                                   desktop's headless run does with the same options
#   --single-file OUT.html          writes the page as one self-contained file to hand out
# --showcase chooses the showcase's page instead of the boot screen's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page=norvax.html
single=""
headless=0
port=()
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --showcase) page=showcase.html ;;
        --single-file)
            [ $# -ge 2 ] || { echo "--single-file needs the file to write" >&2; exit 2; }
            single="$2"
            shift ;;
        --port)
            [ $# -ge 2 ] || { echo "--port needs a number" >&2; exit 2; }
            port=(--port "$2")
            shift ;;
        --headless) headless=1; args+=("$1") ;;
        *) args+=("$1") ;;
    esac
    shift
done
if [ "$headless" = 0 ] && [ ${#args[@]} -gt 0 ]; then
    echo "${args[0]}: in a browser only --headless runs take the simulator's options" >&2
    exit 2
fi

"$root/scripts/deps.sh" web
# Debian's emcc finds its JavaScript parser (acorn) only in Debian's Node module folder.
export NODE_PATH=/usr/share/nodejs
(cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j"$(nproc)" --target pages)
site="$root/build-web/site"

if [ -n "$single" ]; then
    exec node "$root/web/node/single-file.mjs" "$site" "$page" "$single"
elif [ "$headless" = 1 ]; then
    exec node "$root/web/node/headless.mjs" "$site" "$page" "${args[@]}"
else
    exec node "$root/web/node/serve.mjs" "$site" "$page" "${port[@]}"
fi
