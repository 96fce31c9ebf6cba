#!/usr/bin/env bash
# A whole show, untouched: the player ends the process with status 0 when its arrangement is over.
# The device has then played the rendered show less the two seconds the mixing runs ahead.
. "$(dirname "$0")/../e2e/lib.sh"
audio="$WORK/audio.raw"
"$BIN_DIR/xmrender" --show "$SONG_XM" "$WORK/show.wav" 2>/dev/null || fail "xmrender cannot render the song"
show_frames=$(( ($(stat -c %s "$WORK/show.wav") - 44) / 4 ))
start_xvfb
start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
click_in "$dialog" 148 53
dismiss_vsync_box 10
wait_exit $(( show_frames / 44100 + 60 ))
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
played=$(( $(stat -c %s "$audio") / 4 ))
ahead=$(( show_frames - played ))
# Two seconds of ring, give or take the device's own buffering and the last segment.
[ "$ahead" -gt $(( 44100 * 3 / 2 )) ] && [ "$ahead" -lt $(( 44100 * 3 )) ] ||
    fail "played $played frames of a $show_frames-frame show"
echo "ok: the show ended by itself with status 0 after $(( played * 1000 / 44100 )) ms of sound"
