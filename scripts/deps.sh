#!/usr/bin/env bash
# Installs the Debian packages the build, the simulator and the tests need, when missing
# (clang: the fuzz targets of scripts/fuzz.sh; inotify-tools: scripts/run.sh --watch;
# libx11-dev: the window tests read the X screen itself; clang-format: scripts/format.sh).
# `deps.sh board` installs instead what the Cortex-M board images need: the Arm bare-metal
# toolchain with newlib-nano and QEMU; `deps.sh web` what the web build and its tests need:
# emscripten with its Node, chromium for the pages' tests, GoogleTest's sources and stb for
# the tests under Node (so that the desktop's first run does not wait for them).
set -euo pipefail

case "${1:-}" in
board)
    PACKAGES=(cmake gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib qemu-system-arm)
    ;;
web)
    PACKAGES=(cmake emscripten nodejs chromium googletest libstb-dev)
    ;;
*)
    PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libpng-dev libjpeg-dev
              libfreetype-dev fonts-dejavu-core libgtest-dev libgmock-dev googletest libbenchmark-dev
              libx11-dev xvfb xdotool xclip inotify-tools clang clang-format)
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
