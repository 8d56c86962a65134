#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each of them for SECONDS, starting from the committed seed corpora in fuzz/corpus.
# Fails on any crash, leak, hang or sanitizer report; the input that caused it is kept in
# build-fuzz/artifacts/ and the target's log in build-fuzz/logs/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 3600 for an hour each
#
# FUZZ_JOBS targets run at once (default 4). New inputs a run finds go to build-fuzz/corpus/,
# never into the committed corpora; `build-fuzz/fuzz/fuzz_seeds fuzz/corpus` rewrites those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-3600}"
shift || true
jobs="${FUZZ_JOBS:-4}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHMI_FUZZ=ON \
    -DHMI_WARNINGS_AS_ERRORS="${HMI_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-$jobs}" --target fuzz_all >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$build"/fuzz/fuzz_*; do
        name="$(basename "$t")"
        [ "$name" = fuzz_seeds ] || targets+=("$name")
    done
fi
mkdir -p "$build/artifacts" "$build/logs"

run_one() {
    local name="$1" work="$build/corpus/$1" log="$build/logs/$1.log"
    mkdir -p "$work"
    # Leaks are checked; every sanitizer report ends the run with a failure.
    if ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1" \
        "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$work" "$root/fuzz/corpus/$name" \
        >"$log" 2>&1; then
        local runs
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
        echo "$name: ${runs:-?} executions in ${seconds} s, clean"
    else
        echo "$name: FAILED (log: $log)"
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5
        return 1
    fi
}

status=0
pids=()
names=()
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 1
    done
    run_one "$name" &
    pids+=($!)
    names+=("$name")
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
