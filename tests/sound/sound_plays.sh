#!/usr/bin/env bash
# The show's sound end to end: SDL's disk audio driver records what vesk feeds the device. The audio
# is not silent and begins promptly after the loading bar's last frame (within half a second on an
# idle machine; the bound leaves room for a busy one, and the delay is printed).
. "$(dirname "$0")/../e2e/lib.sh"
audio="$WORK/audio.raw"
start_xvfb

start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" VESK_TRACE_POSITION=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
click_in "$dialog" 148 53
# The VSYNC box is dismissed meanwhile; this shell notes the wall-clock millisecond the recording appears.
pass_vsync_box 120 &
dismissing=$!
created=""
for _ in $(seq 6000); do  # loading may take a while on a software rasterizer
    if [ -e "$audio" ]; then created=$(date +%s%3N); break; fi
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.01
done
wait "$dismissing" || true
[ -n "$created" ] || fail "vesk never opened the sound device"
# Three seconds of recording (SDL's disk driver writes about in real time, slower on a busy machine).
until [ "$(stat -c %s "$audio")" -ge $(( 3 * 44100 * 4 )) ]; do
    kill -0 "$APP_PID" 2>/dev/null || fail "vesk ended while recording"
    sleep 0.1
done
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"

loaded=$(awk '/^vesk-trace: loading-done/ { print $3; exit }' "$WORK/app.err")
[ -n "$loaded" ] || fail "no loading-done trace"
# The first frame with any value away from zero, from the recording's start (4 bytes per frame).
first=$(od -A d -t d2 -v -w4 "$audio" | awk '$2 != 0 || $3 != 0 { print int($1 / 4); exit }' || true)
[ -n "$first" ] || fail "the recorded audio is silent ($(stat -c %s "$audio") bytes)"
begins=$(( created + first * 1000 / 44100 ))
delay=$(( begins - loaded ))
# The ring's two seconds are mixed before the device starts, and on a loaded machine the disk
# driver's silence runs slower than the clock: 1.5 s still catches sound held back for an order.
[ "$delay" -lt 1500 ] || fail "audio began ${delay} ms after the last loading frame"
[ "$delay" -gt -100 ] || fail "audio began ${delay} ms before the loading finished"

# Loudness of what was recorded: not a trickle.
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$audio" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "the audio peaks at only $peak"
echo "ok: audio begins ${delay} ms after the last loading frame, peak $peak"
