#!/usr/bin/env bash
# Mixing speed against libxmp: renders a many-channel module to WAV with xmrender --plain and with
# xmp (linear interpolation) and prints both times and the speed ratio (libxmp's time / ours; the
# goal is at least 1). Then times xmrender --show on the embedded song against its playing time
# (the goal is under 1 %). Usage: bench/mix_vs_libxmp.sh [module.xm]; without one, xmbench writes
# the 32-channel benchmark module.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target xmrender xmbench song_xm >/dev/null
xmrender="$build/bin/xmrender"
song="$build/data/song.xm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xmp >/dev/null || { echo "xmp (Debian package xmp) is not installed" >&2; exit 1; }

module=${1:-}
if [[ -z "$module" ]]; then
  module="$work/busy32.xm"
  "$build/bin/xmbench" --write-busy "$module" 64  # 32 channels, about 93 s of music
fi

best() {  # best wall time of five runs of "$@", in seconds
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-999999}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

seconds_of() { echo $(( ($(stat -c %s "$1") - 44) / 176400 )); }

ours=$(best "$xmrender" --plain "$module" "$work/ours.wav")
theirs=$(best xmp -q --nocmd -o "$work/libxmp.wav" -i linear "$module")
echo "module:    $module"
echo "xmrender:  ${ours} s for $(seconds_of "$work/ours.wav") s of audio"
echo "libxmp:    ${theirs} s for $(seconds_of "$work/libxmp.wav") s of audio"
echo "$ours $theirs" | awk '{printf "speed ratio libxmp/xmrender: %.2f (goal: at least 1)\n", $2 / $1}'

show=$(best "$xmrender" --show --seed 4242 "$song" "$work/show.wav")
show_audio=$(( ($(stat -c %s "$work/show.wav") - 44) / 4 ))
echo "$show $show_audio" | awk '{printf "whole show: %.3f s for %.1f s of audio = %.3f %% of its playing time (goal: under 1 %%)\n", $1, $2 / 44100, 100 * $1 / ($2 / 44100)}'
