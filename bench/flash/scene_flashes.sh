#!/usr/bin/env bash
# Which scenes flash, and how much of it the passes add: every built scene in the scene lab for
# FRAMES frames (default 120) at 60 fps with its progress running 0 to 1, as the scene target before
# the passes and as the window after the post pass and the band pass (--stage final, at SIZE,
# default 256x192), each through the flash analyser. Prints per scene the most flashes and red flashes
# in a second at each stage. Not a test; uses build/bin/vesk-capture and build/bin/frames_flash_report.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
capture=${VESK_CAPTURE:-$root/build/bin/vesk-capture}
report=${FRAMES_FLASH_REPORT:-$root/build/bin/frames_flash_report}
FRAMES=${FRAMES:-120} SIZE=${SIZE:-256x192}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=$("$capture" --scene '?' --out "$work/none" 2>&1 | sed -n 's/.*the scenes are: //p') || true
[ -n "$names" ] || { echo "scene_flashes: could not read the scene names from $capture" >&2; exit 1; }

# worst STAGE NAME: "flashes red" of the scene's worst second at that stage.
worst() {
    local dir=$work/$2-$1
    "$capture" --scene "$2" --frames "$FRAMES" --progress 0:1 --fps 60 --stage "$1" --size "$SIZE" --out "$dir" \
        >/dev/null 2>&1 || { echo "- -"; return; }
    "$report" "$dir" 60 | awk -F, 'NR > 1 { if ($2 > f) f = $2; if ($3 > r) r = $3 } END { print f + 0, r + 0 }'
    rm -rf "$dir"
}
printf "%-16s %14s %14s\n" scene "scene target" "after passes"
printf "%-16s %14s %14s\n" "" "flashes red" "flashes red"
for name in $names; do
    read -r sf sr <<<"$(worst scene "$name")"
    read -r ff fr <<<"$(worst final "$name")"
    printf "%-16s %8s %5s %8s %5s\n" "$name" "$sf" "$sr" "$ff" "$fr"
done
