#!/usr/bin/env bash
# contact-sheet.sh OUT.png: every built scene in the scene lab (three frames at progress 0.5), on
# one grid, each labelled with its name, the stage shown (the scene target), the background it was
# drawn over and any lab options of its own. A tile is the last of the last three frames that is not
# one flat colour: a scene is drawn over the lab's white clear, and one that leaves it flat (the
# additive scenes only add light) is drawn again over black; the cards go on black, where their
# white outlines show. Scenes that are not built yet are left out. Uses build/bin/vesk-capture
# (VESK_CAPTURE overrides it) and ImageMagick.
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
# The backgrounds to try and the lab options a scene needs to be seen at all, with what its label
# says about them. The lathe scenes turn their object about the view axis by 30 degrees per order
# and row: at the lab's order 1 and row 0 it is turned out of view, at row 6 into it. The lathe
# reflects whatever texture the background scene left bound, so one is bound for it. At progress
# 0.5 the cards and discs have mostly blown off the screen; the cards' outlines are white. The
# fluid's smoke pours in one simulation step a frame: three frames show a speck.
scene_options() {
    case $1 in
        lathe) echo "white black|--row 6 --bound-texture 0:0|row 6, texture 0:0" ;;
        hermite-lathe) echo "white black|--row 6|row 6" ;;
        cards) echo "black|--progress 0.1|progress 0.1" ;;
        discs) echo "white black|--progress 0.1|progress 0.1" ;;
        fluid) echo "white black|--frames 60|frame 60" ;;
        *) echo "white black||" ;;
    esac
}
# flat FILE: the picture is one colour throughout.
flat() { [ "$(convert "$1" -format '%k' info:)" = 1 ]; }
# shown NAME BACKGROUND OPTIONS...: runs the lab into $work/NAME-BACKGROUND/ and prints the last
# frame that is not flat. Fails with 1 when every frame is flat, with 2 when the lab fails.
shown() {
    local name=$1 background=$2 dir=$work/$1-$2 f
    shift 2
    "$capture" --scene "$name" --frames 3 --progress 0.5 --stage $stage --background "$background" "$@" \
        --out "$dir" >"$work/$name.log" 2>&1 || return 2
    for f in $(find "$dir" -name 'frame_*.png' | sort -r | head -n 3); do
        flat "$f" || { echo "$f"; return 0; }
    done
    return 1
}

tiles=()
for name in $names; do
    IFS='|' read -r backgrounds options said <<<"$(scene_options "$name")"
    for background in $backgrounds; do
        status=0
        # $options is a list of words on purpose.
        # shellcheck disable=SC2086
        frame=$(shown "$name" $background $options) || status=$?
        [ $status -eq 1 ] || break
    done
    if [ $status -eq 2 ]; then
        echo "contact-sheet: $name skipped: $(tail -n 1 "$work/$name.log")" >&2
        continue
    fi
    label="$stage, $background${said:+, $said}"
    if [ $status -eq 1 ]; then
        echo "contact-sheet: warning: $name is one flat colour over white and over black" >&2
        frame=$(find "$work/$name-$background" -name 'frame_*.png' | sort | tail -n 1) label="$stage, $background, flat"
    fi
    convert "$frame" -resize 256x256 "$work/$name.png"
    tiles+=(-label "$name"$'\n'"$label" "$work/$name.png")
    echo "contact-sheet: $name ($label)" >&2
done
[ ${#tiles[@]} -gt 0 ] || { echo "contact-sheet: no scene is built" >&2; exit 1; }
montage "${tiles[@]}" -tile 6x -geometry 256x256+6+6 -background '#202020' -fill white -font DejaVu-Sans -pointsize 16 "$out"
echo "contact-sheet: $out" >&2
