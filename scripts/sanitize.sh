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

# The benchmarks run no test, so this build leaves them out (the plain build compiles them).
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHMI_SANITIZE=ON -DHMI_BUILD_BENCH=OFF \
      -DHMI_WARNINGS_AS_ERRORS="${HMI_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs"

# Mesa's DRI driver, which SDL's video drivers load, is unloaded before the leak check runs:
# what it kept would then be reported from an unknown module that no suppression can name.
# Preloaded, it stays until the end. (It is preloaded alone, not behind the sanitizer runtime,
# so that the tools the tests start, Xvfb and xdotool among them, run as they are; the
# runtime's check that it comes first is therefore off.)
asan="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
dri="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
if [ -n "$dri" ]; then
    export LD_PRELOAD="$dri"
    asan="$asan:verify_asan_link_order=0"
fi
export ASAN_OPTIONS="$asan"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# As in test.sh, only a window test that fails is tried again.
"$root/scripts/ctest.sh" "$build" "$jobs"
