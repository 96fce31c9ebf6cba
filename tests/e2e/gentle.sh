#!/usr/bin/env bash
# The "Gentle" box below the dialog's other controls: a click ticks it (its row changes, the
# template's controls above do not move), Run starts the show with the gentle pass on the real
# window's GL, whose pictures move; Escape ends it with status 0. With VESK_GENTLE=1 the same show
# starts without the box.
. "$(dirname "$0")/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1

dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
for _ in $(seq 120); do
    screenshot "$WORK/before.png"
    [ "$(distinct_colours "$WORK/before.png" "$X" "$Y" 207 133)" -gt 4 ] && break
    sleep 0.5
done
click_in "$dialog" 27 113  # "Gentle": template units (12, 65), its box at the row's left
xdotool mousemove $(( X + 200 )) $(( Y + 5 ))  # away, so no hover colours either screenshot
sleep 0.5
screenshot "$WORK/after.png"
[ -n "${E2E_SCREENSHOT_DIR:-}" ] && convert "$WORK/after.png" -crop "207x133+$X+$Y" +repage "$E2E_SCREENSHOT_DIR/gentle_dialog.png"
# The row of the box (pixels 104 to 123) changed; the template's 114 rows above it did not.
row=$(pixels_differing "$WORK/before.png" "$WORK/after.png" "$X" $(( Y + 104 )) 207 20)
above=$(pixels_differing "$WORK/before.png" "$WORK/after.png" "$X" "$Y" 207 100)
[ "$row" -gt 10 ] || fail "clicking the Gentle box changed $row pixels of its row"
[ "$above" = 0 ] || fail "clicking the Gentle box changed $above pixels of the controls above it"

press_run "$dialog"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1024x768"
wait_show_frames 300
sleep 1.5
screenshot "$WORK/shot1.png"
sleep 1.5
screenshot "$WORK/shot2.png"
shows_picture "$WORK/shot1.png" "$X" "$Y" 1024 768 || shows_picture "$WORK/shot2.png" "$X" "$Y" 1024 768 ||
    fail "the gentle show shows no picture"
changed=$(pixels_differing "$WORK/shot1.png" "$WORK/shot2.png" "$X" "$Y" 1024 768)
[ "$changed" -gt 10000 ] || fail "the gentle show's picture does not move ($changed pixels differ)"
[ -n "${E2E_SCREENSHOT_DIR:-}" ] && cp "$WORK/shot1.png" "$E2E_SCREENSHOT_DIR/gentle_frame.png"
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS: $(cat "$WORK/app.err")"
grep -q 'gentle' "$WORK/app.err" && fail "stderr speaks of the gentle pass: $(cat "$WORK/app.err")"

# VESK_GENTLE=1: the dialog untouched, the same pass (a failing one would end the run at loading).
start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1 VESK_GENTLE=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog the second time"
press_run "$dialog"
wait_show_frames 300
sleep 1
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "VESK_GENTLE=1, Escape: exit status $EXIT_STATUS: $(cat "$WORK/app.err")"
echo "ok: the Gentle box ticks below the template's controls, the gentle show runs, VESK_GENTLE=1 too"
