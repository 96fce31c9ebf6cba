#!/usr/bin/env bash
# interrupt.sh PHASE WAY: the viewer ends the run at one phase of it, with Escape or the window's
# close button. PHASE: loading (the moment the window is mapped), first-frame (as soon as the first
# frame reads the song position), middle (a few order entries into the show) or finale (order 0
# again at the arrangement's end: a whole show in real time). The process must end with status 0,
# promptly, before any show frame when interrupted during loading, and with the sound stopped
# first once the show runs.
. "$(dirname "$0")/lib.sh"
phase=$1 way=$2

# trace_count PATTERN: how many "vesk-trace:" lines of the show match.
trace_count() { grep -c "^vesk-trace: $1" "$WORK/app.err" || true; }

# wait_trace SECONDS AWK-CONDITION: waits for a position line meeting the condition (fields: $3 ms,
# $4 order, $5 row; `left_opening` is set once an order other than 0 has been heard: order 0 is
# drawn nowhere else, so order 0 after that is the finale).
wait_trace() {
    local until=$(( SECONDS + $1 ))
    while [ "$SECONDS" -lt "$until" ]; do
        awk '/^vesk-trace: position/ { if ($4 != 0) left_opening = 1; if ('"$2"') { found = 1; exit } }
             END { exit !found }' "$WORK/app.err" && return 0
        kill -0 "$APP_PID" 2>/dev/null || fail "the show ended by itself while waiting for the $phase"
        sleep 0.05
    done
    fail "the $phase never came"
}

start_xvfb
start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
if [ "$phase" = loading ]; then
    # Loading lasts well under a second here: the request is sent the moment the window is mapped,
    # which is when loading begins (after the VSYNC box, where there is one).
    "$XCLOSE" --first-mapped 1000 700 "$way" >"$WORK/interrupted" 2>"$WORK/xclose.err" &
    interrupter=$!
    until grep -q '^xclose: watching' "$WORK/xclose.err"; do
        kill -0 "$interrupter" 2>/dev/null || fail "xclose: $(cat "$WORK/xclose.err")"
        sleep 0.05
    done
    click_in "$dialog" 148 53
    until=$(( SECONDS + 120 ))
    while [ "$SECONDS" -lt "$until" ]; do
        kill -0 "$interrupter" 2>/dev/null || break
        vsync_box_shown && dismiss_vsync_box 1
        sleep 0.05
    done
    wait "$interrupter" || fail "the show's window was never mapped"
    sent=$(( $(awk '{ print $2 }' "$WORK/interrupted") * 1000000 ))
else
    press_run "$dialog"
    # The pointer over the window gives it the keyboard (there is no window manager).
    xdotool mousemove $(( X + 100 )) $(( Y + 100 ))
    case $phase in
    first-frame) wait_trace 120 'NR > 0' ;;
    middle) wait_trace 120 'orders[$4]++ == 0 && ++distinct == 4' ;;
    finale) wait_trace 300 'left_opening && $4 == 0' ;;
    *) fail "unknown phase $phase" ;;
    esac
    sent=$(date +%s%N)
    case $way in
    escape) xdotool key Escape ;;
    close) "$XCLOSE" "$SHOW_WINDOW" ;;
    *) fail "unknown way $way" ;;
    esac
fi
wait_exit 30
took_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
[ "$EXIT_STATUS" = 0 ] || fail "$way during the $phase: exit status $EXIT_STATUS"

if [ "$phase" = loading ]; then
    [ "$(trace_count loading-done)" = 0 ] || fail "$way during loading: the run went on into the show"
else
    # The arrangement's own end would also exit 0; the viewer's request must be what ended it.
    [ "$(trace_count sound-stopped)" = 1 ] || fail "$way during the $phase: the sound was not stopped on the way out"
fi
# One second is the goal; the bound here leaves room for a loaded machine, where a frame of the
# software rasterizer alone can take a second, and still catches a run that waits for something
# (the music's end, a thread that does not stop). The time is printed.
# While loading, the pump takes one message per bar, so a request queued behind the new window's
# own events waits that many bars: there only "before the show" is asserted.
[ "$phase" = loading ] || [ "$took_ms" -le 10000 ] || fail "$way during the $phase: the process took $took_ms ms to end"
echo "ok: $way during the $phase ended the run with status 0 in $took_ms ms"
