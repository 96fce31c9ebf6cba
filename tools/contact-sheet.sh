#!/usr/bin/env bash
# contact-sheet.sh OUT.png: every built scene in the scene lab (three frames at progress 0.5), on
# one grid, each labelled with its name, the stage shown (the scene target) and the background it
# was drawn over. A tile is the last of the three frames that is not one flat colour: a scene is
# drawn over the lab's white clear, and one that leaves it flat (the additive scenes only add light)
# is drawn again over black. A scene flat over both at 0.5 (shapes blown off the screen) is tried at
# progress 0.1, and its label says so. Scenes that are not built yet are left out.
# Uses build/bin/vesk-capture (VESK_CAPTURE overrides it) and ImageMagick.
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

stage=scene
# flat FILE: the picture is one colour throughout.
flat() { [ "$(convert "$1" -format '%k' info:)" = 1 ]; }
# shown NAME BACKGROUND PROGRESS: runs the lab into $work/NAME-BACKGROUND-PROGRESS/ and prints the
# last frame that is not flat; fails when every frame is flat. Exits the script when the lab fails.
shown() {
    local dir=$work/$1-$2-$3 f
    "$capture" --scene "$1" --frames 3 --progress "$3" --stage $stage --background "$2" --out "$dir" \
        >"$work/$1.log" 2>&1 || return 2
    for f in 2 1 0; do
        flat "$dir/frame_00000$f.png" || { echo "$dir/frame_00000$f.png"; return 0; }
    done
    return 1
}

tiles=()
for name in $names; do
    frame="" label=""
    for try in "white 0.5" "black 0.5" "white 0.1" "black 0.1"; do
        read -r background progress <<<"$try"
        status=0
        frame=$(shown "$name" $background $progress) || status=$?
        [ $status -eq 2 ] && break
        label="$stage, $background"
        [ "$progress" = 0.5 ] || label="$label, p $progress"
        [ $status -eq 0 ] && break
    done
    if [ $status -eq 2 ]; then
        echo "contact-sheet: $name skipped: $(tail -n 1 "$work/$name.log")" >&2
        continue
    fi
    if [ $status -eq 1 ]; then
        echo "contact-sheet: warning: $name is one flat colour in every frame tried" >&2
        frame=$work/$name-white-0.5/frame_000002.png label="$stage, white, flat"
    fi
    convert "$frame" -resize 256x256 "$work/$name.png"
    tiles+=(-label "$name"$'\n'"$label" "$work/$name.png")
    echo "contact-sheet: $name ($label)" >&2
done
[ ${#tiles[@]} -gt 0 ] || { echo "contact-sheet: no scene is built" >&2; exit 1; }
montage "${tiles[@]}" -tile 6x -geometry 256x256+6+6 -background '#202020' -fill white -font DejaVu-Sans -pointsize 16 "$out"
echo "contact-sheet: $out" >&2
