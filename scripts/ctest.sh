#!/usr/bin/env bash
# Runs every test of a build folder (scripts/test.sh and scripts/sanitize.sh use it):
#
#   scripts/ctest.sh BUILD JOBS
#
# A failing test fails the run, with one exception: the tests labelled "window" drive real
# windows on virtual displays with timed key presses, and one that a loaded machine starved is
# tried again, up to three times in all, each retry named in the output. A failure that
# repeats fails the run.
set -uo pipefail
cd "${1:?usage: ctest.sh BUILD JOBS}"
jobs="${2:?usage: ctest.sh BUILD JOBS}"
status=0
ctest --output-on-failure -j"$jobs" --label-exclude window || status=1
if ! ctest --output-on-failure -j"$jobs" --label-regex window; then
    passed=false
    for attempt in 2 3; do
        echo "ctest.sh: window tests failed; trying them again (attempt $attempt of 3):"
        sed 's/^[0-9]*:/    /' Testing/Temporary/LastTestsFailed.log
        if ctest --output-on-failure --rerun-failed; then
            passed=true
            break
        fi
    done
    $passed || status=1
fi
exit $status
