#!/usr/bin/env bash
# Full screen: 1280x1024 (the size of this display's one mode) opens a full-screen window;
# 1080p, a mode the display lacks, is refused: one line on stderr and status 1, no frames.
. "$(dirname "$0")/lib.sh"
start_xvfb

start_app SDL_AUDIODRIVER=dummy
dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
click_in "$dialog" 27 56      # "1280x1024"
click_in "$dialog" 120 27     # "Fullscreen"
press_run "$dialog"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 1024 ] || fail "full-screen window is ${WIDTH}x${HEIGHT}"
sleep 1
screenshot "$WORK/full.png"
mean=$(mean_of "$WORK/full.png" 0 0 1280 1024)
awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }' || fail "no frame over the whole screen (mean grey $mean)"
xdotool mousemove 640 512 key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape in full screen: exit status $EXIT_STATUS"

start_app SDL_AUDIODRIVER=dummy
dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
click_in "$dialog" 27 77      # "1080p"
click_in "$dialog" 120 27     # "Fullscreen"
click_in "$dialog" 148 53     # Run
wait_exit 15
[ "$EXIT_STATUS" = 1 ] || fail "refused mode change: exit status $EXIT_STATUS, not 1"
[ "$(wc -l <"$WORK/app.err")" = 1 ] && grep -q 'display mode' "$WORK/app.err" ||
    fail "refused mode change: stderr is not one line naming the display mode: $(cat "$WORK/app.err")"
echo "ok: full screen at the display's size; a missing mode exits 1 with one line"
