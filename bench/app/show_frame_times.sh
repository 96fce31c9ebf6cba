#!/usr/bin/env bash
# The show's frame times, measured by the show itself: runs the real vesk once under a private Xvfb
# (1024x768, window, no sound device) to the end of its arrangement with VESK_FRAME_LOG, then prints
# the frame rate per scene slot (frame_times_table.py). Not a test: the figures depend on the machine.
#
#   bench/app/show_frame_times.sh [OUT.csv [BASELINE.csv]]
#
# BIN_DIR (default build/bin) names the folder holding vesk. OUT.csv keeps the log (default
# /tmp/vesk-frame-times.csv); a BASELINE.csv from an earlier run is printed beside it. While the log
# is on, each part of a frame ends with glFinish, so the rasterizer's threads no longer overlap one
# part with the next: the rates read a little lower than an unlogged show's.
here=$(cd "$(dirname "$0")" && pwd)
BIN_DIR=${BIN_DIR:-$here/../../build/bin}
out=${1:-/tmp/vesk-frame-times.csv}
baseline=${2:-}
. "$here/../../tests/e2e/lib.sh"

start_xvfb
start_app SDL_AUDIODRIVER=dummy VESK_FRAME_LOG="$WORK/frames.csv"
dialog=$(wait_window '^ Vesk$' 30) || fail "no setup dialog"
press_run "$dialog"
# The show ends by itself when the arrangement is over (about two minutes: whole shows run 117 to 122 s).
wait_exit 600
[ "$EXIT_STATUS" = 0 ] || fail "the show did not end by itself with status 0 ($EXIT_STATUS)"
cp "$WORK/frames.csv" "$out"
echo "log: $out"
python3 "$here/frame_times_table.py" "$out" $baseline
