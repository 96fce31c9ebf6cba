#!/usr/bin/env bash
# vesk-capture's speed: frames a second of the frame loop for --out (PNG) and --mp4, for this build
# and, when given, an earlier vesk-capture, run in turn so that both see the same load. Start-up
# (loading, mixing the song) is taken out by timing a short and a long capture of each and dividing
# the extra frames by the extra seconds. With an earlier build its outputs are first compared with
# this one's (two seeds): the frames' decoded pixels (the PNG bytes may differ), the audio and the log
# byte for byte; and the last line sets this build's --out against the earlier build's --mp4. Not a
# test: the figures depend on the machine. Decodes with Debian's python3 and python3-pil.
#
#   bench/capture/capture_speed.sh [NEW [BASE]]
#
# NEW defaults to build/bin/vesk-capture. Environment: SIZE (1024x768), FPS (60), SHORT and LONG
# (show seconds, 1 and 6), ROUNDS (3), MODES ("out mp4"). Run it niced on a shared machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
new=${1:-$here/../../build/bin/vesk-capture}
base=${2:-}
SIZE=${SIZE:-1024x768} FPS=${FPS:-60} SHORT=${SHORT:-1} LONG=${LONG:-6} ROUNDS=${ROUNDS:-3} MODES=${MODES:-out mp4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# same_outputs DIR DIR: the same files, the frames with the same pixels, the rest the same bytes.
same_outputs() {
    [ "$(ls "$1")" = "$(ls "$2")" ] && cmp -s "$1/audio.wav" "$2/audio.wav" && cmp -s "$1/log.csv" "$2/log.csv" || return 1
    /usr/bin/python3 - "$1" "$2" <<'PY'
import os, sys
from PIL import Image
a, b = sys.argv[1:3]
for name in sorted(n for n in os.listdir(a) if n.endswith(".png")):
    pixels = [Image.open(os.path.join(d, name)).convert("RGB").tobytes() for d in (a, b)]
    if pixels[0] != pixels[1]:
        sys.exit(f"{name}: the pixels differ")
PY
}

if [ -n "$base" ]; then
    for seed in 5 11; do
        for which in new base; do
            bin=$new; [ "$which" = base ] && bin=$base
            "$bin" --seed "$seed" --seconds 3 --size 320x240 --fps 30 --out "$work/$which" \
                --log "$work/$which/log.csv" >/dev/null 2>&1
        done
        same_outputs "$work/new" "$work/base" || { echo "seed $seed: outputs DIFFER from the earlier build"; exit 1; }
        echo "seed $seed: $(ls "$work/new" | wc -l) files as the earlier build's: the frames' pixels, audio.wav and log.csv byte for byte"
        rm -rf "$work/new" "$work/base"
    done
fi

# seconds BIN MODE SHOW-SECONDS: wall seconds of one capture.
seconds() {
    local target=$work/out
    [ "$2" = mp4 ] && target=$work/show.mp4
    rm -rf "$work/out" "$work/show.mp4"
    local start end
    start=$(date +%s.%N)
    "$1" --seconds "$3" --size "$SIZE" --fps "$FPS" "--$2" "$target" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

extra=$(( (LONG - SHORT) * FPS ))
echo "frame loop, frames a second at $SIZE and $FPS fps ($extra frames between a ${SHORT} s and a ${LONG} s capture, median of $ROUNDS rounds):"
for mode in $MODES; do
    : >"$work/new.rates"; : >"$work/base.rates"; : >"$work/ratios"
    for _ in $(seq "$ROUNDS"); do
        rate_new=$(echo "$extra / ($(seconds "$new" "$mode" "$LONG") - $(seconds "$new" "$mode" "$SHORT"))" | bc -l)
        echo "$rate_new" >>"$work/new.rates"
        if [ -n "$base" ]; then
            rate_base=$(echo "$extra / ($(seconds "$base" "$mode" "$LONG") - $(seconds "$base" "$mode" "$SHORT"))" | bc -l)
            echo "$rate_base" >>"$work/base.rates"
            echo "$rate_new / $rate_base" | bc -l >>"$work/ratios"
        fi
    done
    median <"$work/new.rates" >"$work/$mode.new"
    [ -n "$base" ] && median <"$work/base.rates" >"$work/$mode.base"
    line=$(printf -- "--%-4s this build %6.1f fps" "$mode" "$(median <"$work/new.rates")")
    [ -n "$base" ] && line+=$(printf "   earlier build %6.1f fps   ratio %.2f (rounds: %s)" "$(median <"$work/base.rates")" \
        "$(median <"$work/ratios")" "$(xargs printf '%.2f ' <"$work/ratios")")
    echo "$line"
done
# PNG frames against the earlier build's MP4: is --out now as fast as --mp4 was?
if [ -n "$base" ] && [ -f "$work/out.new" ] && [ -f "$work/mp4.base" ]; then
    printf -- "--out this build against --mp4 earlier build: ratio %.2f\n" \
        "$(echo "$(cat "$work/out.new") / $(cat "$work/mp4.base")" | bc -l)"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
