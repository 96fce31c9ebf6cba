#!/usr/bin/env bash
# The resident size of a whole show through vesk-capture: after loading (the first frame written),
# at 10 s of show time, and at the end (the last reading before the process ended), plus the peak.
# usage: bench/memory/show_memory.sh [--seed N] [--size WxH] [--fps F] [--seconds S]
#        (defaults: seed 101, 64x48, 60 fps, the whole show). BIN_DIR defaults to build/bin.
# Environment variables (LP_NUM_THREADS, GALLIVM_*...) pass through to the capture, so the
# rasterizer's own share can be compared by running it twice.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${BIN_DIR:-$root/build/bin}
seed=101 size=64x48 fps=60 seconds=()
while [ $# -gt 0 ]; do
    case $1 in
    --seed) seed=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --fps) fps=$2; shift 2 ;;
    --seconds) seconds=(--seconds "$2"); shift 2 ;;
    *) echo "usage: $0 [--seed N] [--size WxH] [--fps F] [--seconds S]" >&2; exit 2 ;;
    esac
done
[ -x "$bin/vesk-capture" ] || { echo "show_memory: no $bin/vesk-capture (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# rss_kb PID: the resident size now, empty once the process is gone.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

"$bin/vesk-capture" --seed "$seed" --size "$size" --fps "$fps" "${seconds[@]}" --out "$work/frames" \
    2>"$work/capture.err" &
pid=$!
ten=$(printf 'frame_%06d.png' $(( 10 * fps )))
loaded="" at10="" last="" peak=""
started=$(date +%s.%N)
while kill -0 "$pid" 2>/dev/null; do
    now=$(rss_kb "$pid")
    [ -n "$now" ] || break
    last=$now
    high=$(hwm_kb "$pid")
    [ -n "$high" ] && peak=$high
    [ -z "$loaded" ] && [ -e "$work/frames/frame_000000.png" ] && loaded=$now
    [ -z "$at10" ] && [ -e "$work/frames/$ten" ] && at10=$now
    # The frames are not kept: only their arrival is watched.
    find "$work/frames" -name 'frame_*.png' ! -name frame_000000.png ! -name "$ten" -delete 2>/dev/null || true
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || { cat "$work/capture.err" >&2; echo "show_memory: vesk-capture failed ($status)" >&2; exit 1; }
took=$(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", e - s }')
echo "seed $seed, $size at $fps fps, ${took} s"
echo "after loading: $(mb "${loaded:-0}")"
if [ -n "$at10" ]; then echo "at 10 s:       $(mb "$at10")"; else echo "at 10 s:       (the show is shorter)"; fi
echo "at the end:    $(mb "$last")"
echo "peak:          $(mb "$peak")"
