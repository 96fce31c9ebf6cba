#!/usr/bin/env bash
# The main CTest on a busy machine: starts a two-core CPU load (stress-ng --cpu 2), runs the suite
# twice in its own order and once with --schedule-random, then stops the load. Every run must be
# green: a test that passes only on an idle machine is a flaky test. Run by hand before the suite is
# called sound, not by CI (it takes a few times the suite's own time).
# Usage: tests/under_load.sh [--build DIR] [-- CTEST_ARGS...]
#   DIR: the built tree (default build/). CTEST_ARGS go to every run, e.g. -- -R 'PcmDevice|e2e_'
#   for a part of the suite, or -- -LE web to leave the page's tests out.
# Prints each run's result and time; exits non-zero if any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: tests/under_load.sh [--build DIR] [-- CTEST_ARGS...]" >&2; exit 2 ;;
    esac
done
[ -f "$build/CTestTestfile.cmake" ] || { echo "under_load: no CTest tree in $build: build it first" >&2; exit 2; }
command -v stress-ng >/dev/null || { echo "under_load: stress-ng is missing: run tools/install-deps.sh" >&2; exit 2; }

load_pid=""
stop_load() {
    if [ -n "$load_pid" ]; then
        kill "$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
        load_pid=""
    fi
}
trap stop_load EXIT
stress-ng --cpu 2 --quiet &
load_pid=$!
sleep 1
kill -0 "$load_pid" 2>/dev/null || { echo "under_load: stress-ng did not start" >&2; exit 1; }
echo "under_load: stress-ng --cpu 2 running (pid $load_pid); load $(cut -d' ' -f1-3 /proc/loadavg)"

jobs=$(nproc)
status=0
results=()
for run in "in order" "in order, again" "--schedule-random"; do
    extra=()
    [ "$run" = "--schedule-random" ] && extra=(--schedule-random)
    echo "under_load: ctest ${extra[*]:-} $* ($run)"
    start=$SECONDS
    if ctest --test-dir "$build" --output-on-failure -j "$jobs" "${extra[@]}" "$@"; then
        outcome=green
    else
        outcome=FAILED
        status=1
    fi
    results+=("under_load: $run: $outcome in $(( SECONDS - start )) s")
done
stop_load
printf '%s\n' "${results[@]}"
exit "$status"
