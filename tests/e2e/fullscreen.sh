#!/usr/bin/env bash
# Full screen: 1280x1024 (the size of this display's one mode) opens a full-screen window;
# 1080p, a mode the display lacks, is refused: one line on stderr and status 1, no frames.
. "$(dirname "$0")/lib.sh"
start_xvfb

start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
click_in "$dialog" 27 56      # "1280x1024"
click_in "$dialog" 120 27     # "Fullscreen"
press_run "$dialog"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 1024 ] || fail "full-screen window is ${WIDTH}x${HEIGHT}"
# The picture is stretched over the whole screen: every quarter of it shows the show. A moment of
# the show can be one flat colour, so up to four screenshots are tried.
whole_screen() {
    local corner
    for corner in "0 0" "640 0" "0 512" "640 512"; do
        shows_picture "$1" $corner 640 512 || return 1
    done
}
wait_show_frames 300  # loading first, longer on a busy machine
sleep 1
covered=no
for shot in 1 2 3 4; do
    screenshot "$WORK/full.png"
    whole_screen "$WORK/full.png" && { covered=yes; break; }
    sleep 0.7
done
[ "$covered" = yes ] || fail "no screenshot shows a picture over the whole screen"
xdotool mousemove 640 512 key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape in full screen: exit status $EXIT_STATUS"

start_app SDL_AUDIODRIVER=dummy
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
click_in "$dialog" 27 77      # "1080p"
click_in "$dialog" 120 27     # "Fullscreen"
click_in "$dialog" 148 53     # Run
wait_exit 15
[ "$EXIT_STATUS" = 1 ] || fail "refused mode change: exit status $EXIT_STATUS, not 1"
[ "$(wc -l <"$WORK/app.err")" = 1 ] && grep -q 'display mode' "$WORK/app.err" ||
    fail "refused mode change: stderr is not one line naming the display mode: $(cat "$WORK/app.err")"
echo "ok: full screen at the display's size; a missing mode exits 1 with one line"
