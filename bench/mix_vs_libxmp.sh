#!/usr/bin/env bash
# Renders one XM module to WAV with our player and mixer (xmbench) and with libxmp (xmp, linear
# interpolation), and prints both times and their ratio. Usage: bench/mix_vs_libxmp.sh [module.xm]
# Without a module, the 32-channel benchmark module is written and used.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target xmbench >/dev/null
xmbench="$build/bin/xmbench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

module=${1:-}
if [[ -z "$module" ]]; then
  module="$work/busy32.xm"
  "$xmbench" --write-busy "$module" 64  # about 93 s of music
fi
command -v xmp >/dev/null || { echo "xmp (Debian package xmp) is not installed" >&2; exit 1; }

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

ours=$(best "$xmbench" "$module" "$work/ours.wav")
theirs=$(best xmp -q -o "$work/libxmp.wav" -i linear "$module")
ours_seconds=$(( $(stat -c %s "$work/ours.wav") / 176400 ))
theirs_seconds=$(( $(stat -c %s "$work/libxmp.wav") / 176400 ))
echo "module:  $module"
echo "xmbench: ${ours}s for ${ours_seconds}s of audio"
echo "libxmp:  ${theirs}s for ${theirs_seconds}s of audio"
echo "$ours $theirs" | awk '{printf "time ratio ours/libxmp: %.2f (below 1: ours is faster)\n", $1 / $2}'
