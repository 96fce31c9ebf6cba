#!/usr/bin/env bash
# The gentle pass beside ffmpeg's photosensitivity filter, on the same stretch of a show: the show's
# frames as drawn, through vesk-capture --gentle, and through the filter at three thresholds (1, its
# default; 0.5; 0.1, its strictest). For each: the seconds that fail the flash thresholds by our
# analyser and the worst second's flashes, how far the frames are from the show's (PSNR, dB: lower
# is further) and how much the picture still moves (the mean change of grey from frame to frame,
# 0..255). Also OUT/sheet.png: the same six moments in each row (as drawn, gentle, the filter at
# 0.1). Not a test: the frames are written as PNGs.
#
#   bench/flash/compare_photosensitivity.sh OUT [SEED] [SECONDS]
#
# SEED defaults to 3, SECONDS to 30. Environment: SIZE (256x192), FPS (60), VESK_CAPTURE
# (build/bin/vesk-capture), FRAMES_FLASH_REPORT (build/bin/frames_flash_report). Needs ffmpeg and
# ImageMagick's montage.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bench/flash/compare_photosensitivity.sh OUT [SEED] [SECONDS]" >&2; exit 2; }
out=$1 seed=${2:-3} seconds=${3:-30}
root=$(cd "$(dirname "$0")/../.." && pwd)
capture=${VESK_CAPTURE:-$root/build/bin/vesk-capture}
frames_report=${FRAMES_FLASH_REPORT:-$root/build/bin/frames_flash_report}
SIZE=${SIZE:-256x192} FPS=${FPS:-60}
mkdir -p "$out"

shows=(drawn gentle)
for name in "${shows[@]}"; do
    rm -rf "${out:?}/$name"
    gentle=()
    [ "$name" = gentle ] && gentle=(--gentle)
    "$capture" --seed "$seed" --size "$SIZE" --fps "$FPS" --seconds "$seconds" "${gentle[@]}" \
        --out "$out/$name" --flash-report "$out/$name.csv" >/dev/null 2>"$out/$name.err"
done
for threshold in 1 0.5 0.1; do
    name=ffmpeg_t$threshold
    shows+=("$name")
    rm -rf "${out:?}/$name"
    mkdir -p "$out/$name"
    ffmpeg -v error -y -framerate "$FPS" -start_number 0 -i "$out/drawn/frame_%06d.png" \
        -vf "photosensitivity=t=$threshold" -pix_fmt rgb24 -start_number 0 "$out/$name/frame_%06d.png"
    "$frames_report" "$out/$name" "$FPS" >"$out/$name.csv"
done

# frames DIR: the frames of DIR as an ffmpeg input.
frames() { echo -framerate "$FPS" -start_number 0 -i "$1/frame_%06d.png"; }
printf "%-16s %8s %8s %6s %10s %14s\n" frames seconds failing worst "psnr dB" "moves 0..255"
for name in "${shows[@]}"; do
    psnr=-
    if [ "$name" != drawn ]; then
        # shellcheck disable=SC2046
        psnr=$(ffmpeg -hide_banner $(frames "$out/$name") $(frames "$out/drawn") \
            -lavfi "[0]format=rgb24[a];[1]format=rgb24[b];[a][b]psnr" -f null - 2>&1 |
            sed -n 's/.*average:\([0-9.a-z]*\).*/\1/p' | tail -1)
    fi
    # shellcheck disable=SC2046
    moves=$(ffmpeg -hide_banner $(frames "$out/$name") -vf "format=rgb24,tblend=all_mode=difference,format=gray,signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-" \
        -f null - 2>/dev/null | sed -n 's/.*YAVG=\([0-9.]*\).*/\1/p' | awk '{ s += $1; n++ } END { printf "%.2f", n ? s / n : 0 }')
    awk -F, -v name="$name" -v psnr="$psnr" -v moves="$moves" 'NR > 1 {
        n++; if ($5 == 1) fail++; worst = ($2 > worst ? $2 : worst); worst = ($3 > worst ? $3 : worst)
    } END { printf "%-16s %8d %8d %6d %10s %14s\n", name, n, fail, worst, psnr, moves }' "$out/$name.csv"
done

tiles=()
for name in drawn gentle ffmpeg_t0.1; do
    for s in $(seq 1 6); do
        tiles+=("$out/$name/$(printf 'frame_%06d.png' $(((s * seconds * FPS) / 7)))")
    done
done
montage "${tiles[@]}" -tile 6x3 -geometry +2+2 -background gray30 "$out/sheet.png"
echo "sheet: $out/sheet.png (rows: as drawn, gentle, photosensitivity t=0.1)"
