#!/usr/bin/env bash
# The show's flashes over many seeds: runs whole shows through vesk-capture --flash-report (with
# --log, for the scene slots), one after another, and prints per seed the seconds that fail the
# flash thresholds out of the show's seconds, the worst second, and the seconds that fail with red
# flashes. The reports and logs stay in OUT (seed_N.csv, seed_N.log.csv). Not a test: a whole show
# takes minutes; run it niced on a shared machine.
#
#   bench/flash/show_flashes.sh OUT [SEEDS...]
#
# SEEDS default to 1 to 20. Environment: SIZE (256x192: the 10-degree field scales with the
# picture), FPS (60), VESK_CAPTURE (build/bin/vesk-capture), GENTLE (1: the shows with the gentle
# pass, vesk-capture --gentle; give them an OUT of their own).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bench/flash/show_flashes.sh OUT [SEEDS...]" >&2; exit 2; }
out=$1
shift
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=($(seq 1 20))
root=$(cd "$(dirname "$0")/../.." && pwd)
capture=${VESK_CAPTURE:-$root/build/bin/vesk-capture}
SIZE=${SIZE:-256x192} FPS=${FPS:-60}
gentle=()
[ "${GENTLE:-}" = 1 ] && gentle=(--gentle)
mkdir -p "$out"

printf "%-12s %8s %8s %8s %10s %10s\n" seed seconds failing red_fail worst worst_red
for seed in "${seeds[@]}"; do
    report=$out/seed_$seed.csv
    if [ ! -s "$report" ]; then
        "$capture" --seed "$seed" --size "$SIZE" --fps "$FPS" "${gentle[@]}" --flash-report "$report.part" \
            --log "$out/seed_$seed.log.csv" >/dev/null 2>"$out/seed_$seed.err"
        mv "$report.part" "$report"
    fi
    awk -F, -v seed="$seed" 'NR > 1 {
        n++; if ($5 == 1) fail++; if ($3 > 3) red++
        if ($2 > worst) worst = $2; if ($3 > worstRed) worstRed = $3
    } END { printf "%-12s %8d %8d %8d %10d %10d\n", seed, n, fail, red, worst, worstRed }' "$report"
done
