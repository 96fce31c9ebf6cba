#!/usr/bin/env bash
# With no sound device at all (an audio driver that does not exist) the show still runs: one line on
# stderr says so, and the song position the frames follow still moves through orders and rows.
. "$(dirname "$0")/../e2e/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=no-such-driver VESK_TRACE_POSITION=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
click_in "$dialog" 148 53
dismiss_vsync_box 10
for _ in $(seq 600); do
    grep -q '^vesk-trace: position' "$WORK/app.err" && break
    kill -0 "$APP_PID" 2>/dev/null || fail "vesk ended"
    sleep 0.1
done
sleep 7  # order 0 alone lasts about five seconds
kill -0 "$APP_PID" 2>/dev/null || fail "vesk ended without a sound device"
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"

[ "$(grep -c '^vesk: no sound device; the show runs silently$' "$WORK/app.err")" = 1 ] ||
    fail "no single line saying the show runs silently"
orders=$(awk '/^vesk-trace: position/ { print $4 }' "$WORK/app.err" | sort -u | wc -l)
rows=$(awk '/^vesk-trace: position/ { print $4 "." $5 }' "$WORK/app.err" | sort -u | wc -l)
[ "$orders" -ge 3 ] || fail "the order stayed put ($orders distinct in 7 s)"
[ "$rows" -ge 20 ] || fail "the row stayed put ($rows distinct positions in 7 s)"
echo "ok: silent show moved through $orders orders and $rows positions"
