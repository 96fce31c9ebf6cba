#!/usr/bin/env bash
# A whole show, untouched and with the checking mode on: the player ends the process with status 0
# when its arrangement is over, and no check failed on the way.
# The device has then played the show xmrender renders for the run's calendar second, less the two
# seconds the mixing runs ahead.
. "$(dirname "$0")/../e2e/lib.sh"
audio="$WORK/audio.raw"

# frames_of WAV: the stereo frames a 16-bit WAV file holds.
frames_of() { echo $(( ($(stat -c %s "$1") - 44) / 4 )); }

# Every run arranges its own show, so its length is known only afterwards; any seed's length gives
# the wait (the shows of different seconds differ by a few seconds).
"$BIN_DIR/xmrender" --show "$SONG_XM" "$WORK/show.wav" 2>/dev/null || fail "xmrender cannot render the song"
any_show_frames=$(frames_of "$WORK/show.wav")
start_xvfb
start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" VESK_TRACE_POSITION=1 VESK_CHECK=1
dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
click_in "$dialog" 148 53
dismiss_vsync_box 10
wait_exit $(( any_show_frames / 44100 + 60 ))
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
played=$(( $(stat -c %s "$audio") / 4 ))

# The song's first row seeds the arrangement with the calendar second it starts in: the one of the
# loading's end (traced in milliseconds just before playback starts), or the next if it ticked over.
loaded=$(awk '/^vesk-trace: loading-done/ { print $3; exit }' "$WORK/app.err")
[ -n "$loaded" ] || fail "no loading-done trace"
tried=""
for seed in $(( loaded / 1000 )) $(( loaded / 1000 + 1 )); do
    "$BIN_DIR/xmrender" --show --seed "$seed" "$SONG_XM" "$WORK/show.wav" 2>/dev/null ||
        fail "xmrender cannot render the song"
    show_frames=$(frames_of "$WORK/show.wav")
    ahead=$(( show_frames - played ))
    # Two seconds of ring, give or take the device's own buffering and the last segment.
    if [ "$ahead" -gt $(( 44100 * 3 / 2 )) ] && [ "$ahead" -lt $(( 44100 * 3 )) ]; then
        echo "ok: the show ended by itself with status 0 after $(( played * 1000 / 44100 )) ms of sound" \
             "(the $show_frames-frame show of second $seed)"
        exit 0
    fi
    tried="$tried, $show_frames frames for second $seed"
done
fail "played $played frames; the shows rendered for the run's second${tried}"
