#!/usr/bin/env bash
# Every show frame takes half a second (the buffer swap is slowed by a preloaded shim): the show
# still keeps to the music. The position each frame reads moves with the time heard, 45.45 ms a
# row (speed 3 at 165 BPM), and the show ends by itself, status 0, when the arrangement ends, having
# played what xmrender renders for the run's second, less the two seconds mixed ahead.
. "$(dirname "$0")/lib.sh"
readonly row_ms=45.4545 loading_bars=26

"$BIN_DIR/xmrender" --show "$SONG_XM" "$WORK/show.wav" 2>/dev/null || fail "xmrender cannot render the song"
any_show_seconds=$(( $(frames_of "$WORK/show.wav") / 44100 ))
start_xvfb
audio="$WORK/audio.raw"
start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" VESK_TRACE_POSITION=1 LD_PRELOAD="$SLOW_SWAP" VESK_SLOW_SWAP_MS=500 \
    VESK_SLOW_SWAP_FROM=$(( loading_bars + 1 ))
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
press_run "$dialog"
# As show_ends.sh: room for a slow device clock on a busy machine.
wait_exit $(( any_show_seconds * 2 + 60 ))
[ "$EXIT_STATUS" = 0 ] || fail "the slowed show ended with status $EXIT_STATUS"
grep -q '^vesk-trace: sound-stopped' "$WORK/app.err" && fail "the show was ended by a request, not by the arrangement"
grep '^vesk-trace: position' "$WORK/app.err" | awk '{ print $3, $4, $5 }' >"$WORK/positions"

# The frames were slow: the position was read about twice a second.
awk 'NR > 1 { print $1 - last } { last = $1 }' "$WORK/positions" | sort -n >"$WORK/gaps"
awk '{ gaps[NR] = $1 } END { median = gaps[int(NR / 2) + 1]; print "readings: " NR + 1 ", median gap " median " ms"
                              exit !(NR > 20 && median >= 450) }' "$WORK/gaps" || fail "the frames were not slowed"

# The rows follow the sound, not the frames: in order 0 (the 112-row opening and the finale: it is
# drawn nowhere else), the rows between two readings span about the time between them, at 45.45 ms
# a row. Frames that held the music back would see a row or so per frame (a rate near 0.05). The
# device's clock runs slow on a loaded machine (SDL's dummy and disk devices sleep a period per
# buffer on top of their work: 0.78 was seen with seven builds running), hence the wide margin.
awk -v row_ms="$row_ms" '
    NR > 1 && $2 == 0 && order == 0 && $3 > row { rows += $3 - row; ms += $1 - at; pairs++ }
    { at = $1; order = $2; row = $3 }
    END { rate = ms > 0 ? rows * row_ms / ms : 0
          printf "order 0: %d pairs of readings, the rows moved at %.2f x the clock\n", pairs, rate
          exit !(pairs >= 4 && rate > 0.5 && rate < 1.15) }' "$WORK/positions" || fail "the rows did not follow the music"
[ "$(tail -n 1 "$WORK/positions" | awk '{ print $2 }')" = 0 ] || fail "the finale (order 0) was never heard"

# The show's length is the arrangement's, not the frames'.
played_whole_show "$audio"
echo "ok: half-second frames kept to the music to the arrangement's end"
