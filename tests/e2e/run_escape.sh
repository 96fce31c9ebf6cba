#!/usr/bin/env bash
# Run untouched: the dialog, the VSYNC box if it shows, the loading bar and frames in a
# 1024 x 768 window; a key other than Escape changes nothing; Escape ends the show with status 0.
. "$(dirname "$0")/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=dummy

dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$WIDTH" = 207 ] && [ "$HEIGHT" = 114 ] || fail "dialog is ${WIDTH}x${HEIGHT}, not 207x114"
sleep 0.5
screenshot "$WORK/dialog.png"
[ "$(distinct_colours "$WORK/dialog.png" "$X" "$Y" 207 114)" -gt 4 ] || fail "the dialog draws nothing"

click_in "$dialog" 148 53
dismiss_vsync_box 10

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no show window"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1024x768"
sleep 1.5
screenshot "$WORK/frame.png"
# Until scenes draw, a frame is the main loop's clear: white over the whole window.
mean=$(mean_of "$WORK/frame.png" "$X" "$Y" 1024 768)
awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }' || fail "the window shows no frame (mean grey $mean)"
[ -n "${E2E_SCREENSHOT_DIR:-}" ] && cp "$WORK/frame.png" "$E2E_SCREENSHOT_DIR/run_escape_frame.png"

xdotool mousemove $(( X + 100 )) $(( Y + 100 ))
xdotool key a space Return
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "a key other than Escape ended the show"

xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"
echo "ok: dialog, frames, keys ignored, Escape exits 0"
