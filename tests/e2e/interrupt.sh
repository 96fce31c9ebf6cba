#!/usr/bin/env bash
# interrupt.sh PHASE WAY: the viewer ends the run at one phase of it, with Escape or the window's
# close button. PHASE: loading (as soon as the window shows), first-frame (as soon as the first
# frame reads the song position), middle (a few order entries into the show) or finale (order 0
# again at the arrangement's end: a whole show in real time). The process must end with status 0,
# promptly, before any show frame when interrupted during loading, and with the sound stopped
# first once the show runs.
. "$(dirname "$0")/lib.sh"
phase=$1 way=$2

# trace_count PATTERN: how many "vesk-trace:" lines of the show match.
trace_count() { grep -c "^vesk-trace: $1" "$WORK/app.err" || true; }

# wait_trace SECONDS AWK-CONDITION: waits for a position line meeting the condition (fields: $3 ms,
# $4 order, $5 row; `seen_one` is set once order 1 has been heard).
wait_trace() {
    for _ in $(seq $(( $1 * 20 ))); do
        awk '/^vesk-trace: position/ { if ($4 == 1) seen_one = 1; if ('"$2"') { found = 1; exit } }
             END { exit !found }' "$WORK/app.err" && return 0
        kill -0 "$APP_PID" 2>/dev/null || fail "the show ended by itself while waiting for the $phase"
        sleep 0.05
    done
    fail "the $phase never came"
}

start_xvfb
slowed=()
# Loading takes well under a second here: each loading bar is held for half a second, so that the
# request surely comes while loading and waits for the pump (the bars are swaps; nothing in the
# show is changed).
[ "$phase" = loading ] && slowed=(LD_PRELOAD="$SLOW_SWAP" VESK_SLOW_SWAP_MS=500)
start_app SDL_AUDIODRIVER=dummy VESK_TRACE_POSITION=1 "${slowed[@]}"
dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
press_run "$dialog"
# The pointer over the window gives it the keyboard (there is no window manager).
xdotool mousemove $(( X + 100 )) $(( Y + 100 ))

case $phase in
loading) [ "$(trace_count loading-done)" = 0 ] || fail "loading was over before the window was found" ;;
first-frame) wait_trace 120 'NR > 0' ;;
middle) wait_trace 120 'orders[$4]++ == 0 && ++distinct == 4' ;;
finale) wait_trace 300 'seen_one && $4 == 0' ;;
*) fail "unknown phase $phase" ;;
esac

sent=$(date +%s%N)
case $way in
escape) xdotool key Escape ;;
close) "$XCLOSE" "$SHOW_WINDOW" ;;
*) fail "unknown way $way" ;;
esac
wait_exit 10
took_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
[ "$EXIT_STATUS" = 0 ] || fail "$way during the $phase: exit status $EXIT_STATUS"

if [ "$phase" = loading ]; then
    [ "$(trace_count loading-done)" = 0 ] || fail "$way during loading: the run went on into the show"
else
    # The arrangement's own end would also exit 0; the viewer's request must be what ended it.
    [ "$(trace_count sound-stopped)" = 1 ] || fail "$way during the $phase: the sound was not stopped on the way out"
fi
# One second is the goal; the bound here leaves room for a loaded machine (the time is printed).
[ "$took_ms" -le 3000 ] || fail "$way during the $phase: the process took $took_ms ms to end"
echo "ok: $way during the $phase ended the run with status 0 in $took_ms ms"
