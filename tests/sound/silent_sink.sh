#!/usr/bin/env bash
# With no sound device at all (an audio driver that does not exist) the show still runs: one line on
# stderr says so, and the song position the frames follow still moves through orders and rows.
. "$(dirname "$0")/../e2e/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=no-such-driver VESK_TRACE_POSITION=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
press_run "$dialog"
wait_trace_line position 300
# The sink's clock is the wall clock: the position moves on whatever the frame rate. Order 0 alone
# lasts about five seconds, so three orders take about seven; a busy machine draws fewer frames, so
# the readings are waited for (a minute at most) rather than taken after a fixed time.
distinct() { awk '/^vesk-trace: position/ { print '"$1"' }' "$WORK/app.err" | sort -u | wc -l; }
start=$SECONDS
until [ "$(distinct '$4')" -ge 3 ] && [ "$(distinct '$4 "." $5')" -ge 20 ]; do
    kill -0 "$APP_PID" 2>/dev/null || fail "vesk ended without a sound device"
    [ $(( SECONDS - start )) -lt 60 ] || break
    sleep 0.2
done
waited=$(( SECONDS - start ))
kill -0 "$APP_PID" 2>/dev/null || fail "vesk ended without a sound device"
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"

[ "$(grep -c '^vesk: no sound device; the show runs silently$' "$WORK/app.err")" = 1 ] ||
    fail "no single line saying the show runs silently"
orders=$(awk '/^vesk-trace: position/ { print $4 }' "$WORK/app.err" | sort -u | wc -l)
rows=$(awk '/^vesk-trace: position/ { print $4 "." $5 }' "$WORK/app.err" | sort -u | wc -l)
[ "$orders" -ge 3 ] || fail "the order stayed put ($orders distinct in $waited s)"
[ "$rows" -ge 20 ] || fail "the row stayed put ($rows distinct positions in $waited s)"
echo "ok: silent show moved through $orders orders and $rows positions in $waited s"
