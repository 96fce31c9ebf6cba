#!/usr/bin/env bash
# contact-sheet.sh OUT.png: every built scene in the scene lab at progress 0.5 (three frames, the
# last kept), labelled with its name, on one grid. Scenes that are not built yet are left out.
# Uses build/bin/vesk-capture (VESK_CAPTURE overrides it) and ImageMagick's montage.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/contact-sheet.sh OUT.png" >&2; exit 2; }
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
capture=${VESK_CAPTURE:-$root/build/bin/vesk-capture}
[ -x "$capture" ] || { echo "contact-sheet: $capture not found: build the vesk-capture target first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The lab names every scene when asked for one it does not know.
names=$("$capture" --scene '?' --out "$work/none" 2>&1 | sed -n 's/.*the scenes are: //p') || true
[ -n "$names" ] || { echo "contact-sheet: could not read the scene names from $capture" >&2; exit 1; }

tiles=()
for name in $names; do
    if "$capture" --scene "$name" --frames 3 --progress 0.5 --out "$work/$name" >"$work/$name.log" 2>&1; then
        convert "$work/$name/frame_000002.png" -resize 256x256 "$work/$name.png"
        tiles+=(-label "$name" "$work/$name.png")
        echo "contact-sheet: $name" >&2
    else
        echo "contact-sheet: $name skipped: $(tail -n 1 "$work/$name.log")" >&2
    fi
done
[ ${#tiles[@]} -gt 0 ] || { echo "contact-sheet: no scene is built" >&2; exit 1; }
montage "${tiles[@]}" -tile 6x -geometry 256x256+6+6 -background '#202020' -fill white -font DejaVu-Sans -pointsize 16 "$out"
echo "contact-sheet: $out" >&2
