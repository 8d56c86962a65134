#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and
# runs the whole test suite there, leak detection on. Any sanitizer report fails its test and
# so the run; the leaks system libraries keep until exit are suppressed by scripts/lsan.supp.
#
#   scripts/sanitize.sh          (uses SANITIZE_JOBS parallel jobs, default nproc)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
jobs="${SANITIZE_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHMI_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa unloads its DRI driver before the leak check runs, and what the driver kept is then
# reported from an unknown module that no suppression can name. Loaded at start (behind the
# sanitizer runtime, which must come first) the driver stays until the end.
dri="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
if [ -n "$dri" ]; then
    export LD_PRELOAD="$(gcc -print-file-name=libasan.so) $dri"
fi
cd "$build"
ctest --output-on-failure -j"$jobs"
