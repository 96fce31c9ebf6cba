#!/usr/bin/env bash
# A whole show, untouched and with the checking mode on: the player ends the process with status 0
# when its arrangement is over, and no check failed on the way.
# The device has then played the show xmrender renders for the run's calendar second, less the two
# seconds the mixing runs ahead.
. "$(dirname "$0")/../e2e/lib.sh"
audio="$WORK/audio.raw"

# Every run arranges its own show, so its length is known only afterwards; any seed's length gives
# the wait (the shows of different seconds differ by a few seconds).
"$BIN_DIR/xmrender" --show "$SONG_XM" "$WORK/show.wav" 2>/dev/null || fail "xmrender cannot render the song"
any_show_frames=$(frames_of "$WORK/show.wav")
start_xvfb
start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" VESK_TRACE_POSITION=1 VESK_CHECK=1
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
press_run "$dialog"
# The show keeps to its sound device, whose clock runs slow on a busy machine: twice the show's
# length and a minute for loading leave room for that and still catch a show that never ends.
wait_exit $(( any_show_frames / 44100 * 2 + 60 ))
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
played_whole_show "$audio"
echo "ok: the whole show, ended by its arrangement with status 0"
