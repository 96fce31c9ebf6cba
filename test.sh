#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, headless GL, end to end,
# sanitizer builds). Exits non-zero on any failure. Ends with the time each step took, one line a
# step (a failed step is named with the time it ran before failing).
set -euo pipefail
cd "$(dirname "$0")"

timings=()
current=""
began=$SECONDS
step() {
    [ -z "$current" ] || timings+=("$(printf '%-24s %5d s' "$current" $(( SECONDS - current_began )))")
    current=${1:-}
    current_began=$SECONDS
}
report() {
    [ -z "$current" ] || timings+=("$(printf '%-24s %5d s  (failed)' "$current" $(( SECONDS - current_began )))")
    printf 'test.sh: %s\n' "${timings[@]}" "$(printf '%-24s %5d s' total $(( SECONDS - began )))"
}
trap report EXIT

step install
tools/install-deps.sh

jobs=$(nproc)
step build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
step ctest
# Every CTest test but the release's, the web page's too (label web: the page is built with
# emscripten by its first test, then driven in headless Chromium).
ctest --test-dir build --output-on-failure -j "$jobs" -LE release

step "sanitizers: asan+ubsan"
# The pure libraries again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j "$jobs" --target sanitize_tests
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L sanitize

step "sanitizers: tsan"
# The threaded code again under ThreadSanitizer: the mixing thread and the position reads, and the
# gentle pass's limiter split across threads.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=thread -DVESK_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target audio_output_tests limiter_threads_tests
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L tsan

step wine
# The Windows build, cross-compiled, with its unit and end-to-end tests under Wine.
tests/win32/run_wine_tests.sh

# The release archives from a clean clone of HEAD, after the native and Windows builds: the
# clone's compiles are found in the compiler cache those builds filled.
step release
ctest --test-dir build --output-on-failure -L release

# The fuzz targets (clang, libFuzzer, ASan and UBSan): every seed and past finding replayed, then a
# minute of fuzzing per target, both at once. fuzz/run.sh SECONDS runs longer.
step fuzz
fuzz/run.sh 60
step
