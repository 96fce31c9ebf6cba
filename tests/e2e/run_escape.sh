#!/usr/bin/env bash
# Run untouched: the dialog, the VSYNC box if it shows, the loading bar and the show's moving
# pictures in a 1024 x 768 window; a key other than Escape changes nothing; Escape ends the show with status 0.
. "$(dirname "$0")/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1

dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The template's 207 x 114 and, below it, the row of the "Gentle" box.
[ "$WIDTH" = 207 ] && [ "$HEIGHT" = 133 ] || fail "dialog is ${WIDTH}x${HEIGHT}, not 207x133"
# The dialog's first frame comes a moment after its window is mapped (later on a busy machine).
for _ in $(seq 120); do
    screenshot "$WORK/dialog.png"
    [ "$(distinct_colours "$WORK/dialog.png" "$X" "$Y" 207 133)" -gt 4 ] && break
    sleep 0.5
done
[ "$(distinct_colours "$WORK/dialog.png" "$X" "$Y" 207 133)" -gt 4 ] || fail "the dialog draws nothing"

press_run "$dialog"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1024x768"
# After the loading bar the director's pictures fill the window, and they move. Some moments of the
# show are a single flat colour (a picture scene blacked out by its tint, and no foreground), so
# four screenshots are taken and most of them must show a picture. Loading comes first: its end is
# waited for.
wait_show_frames 300
sleep 1.5
pictures=0
for shot in 1 2 3 4; do
    screenshot "$WORK/shot$shot.png"
    mean=$(mean_of "$WORK/shot$shot.png" "$X" "$Y" 1024 768)
    awk -v m="$mean" 'BEGIN { exit !(m < 0.97) }' || fail "screenshot $shot is all white (mean grey $mean)"
    shows_picture "$WORK/shot$shot.png" "$X" "$Y" 1024 768 && pictures=$(( pictures + 1 ))
    sleep 0.7
done
[ "$pictures" -ge 2 ] || fail "only $pictures of four screenshots show a picture"
changed=$(pixels_differing "$WORK/shot1.png" "$WORK/shot4.png" "$X" "$Y" 1024 768)
[ "$changed" -gt 10000 ] || fail "the picture does not change over two seconds ($changed pixels differ)"
cp "$WORK/shot1.png" "$WORK/frame.png"
[ -n "${E2E_SCREENSHOT_DIR:-}" ] && cp "$WORK/frame.png" "$E2E_SCREENSHOT_DIR/run_escape_frame.png"

xdotool mousemove $(( X + 100 )) $(( Y + 100 ))
xdotool key a space Return
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "a key other than Escape ended the show"

xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"
echo "ok: dialog, frames, keys ignored, Escape exits 0"
