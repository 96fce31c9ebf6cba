#!/usr/bin/env bash
# VESK_FRAME_LOG=FILE: the real show writes the header and one well-formed line a frame, whose slots
# follow the director's tables for the order it names; a file that cannot be written ends the run
# before the dialog with one line and status 1.
. "$(dirname "$0")/lib.sh"

header='nowMs,frameMs,scenesMs,passesMs,swapMs,order,row,background,foreground'

status=0
env VESK_FRAME_LOG=/proc/vesk-frames.csv "$BIN_DIR/vesk" >/dev/null 2>"$WORK/bad.err" || status=$?
[ "$status" = 1 ] || fail "an unwritable log: exit status $status, not 1"
[ "$(wc -l <"$WORK/bad.err")" = 1 ] && grep -q '^vesk: VESK_FRAME_LOG: /proc/vesk-frames.csv: cannot write' "$WORK/bad.err" ||
    fail "an unwritable log: stderr is not one line naming it: $(cat "$WORK/bad.err")"

start_xvfb
log="$WORK/frames.csv"
start_app SDL_AUDIODRIVER=dummy VESK_FRAME_LOG="$log"
dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
[ "$(cat "$log")" = "$header" ] || fail "before the show the log holds only its header: $(head -c 300 "$log")"
press_run "$dialog"
# Run until the song has left its first order entry (about five seconds into the show; loading
# comes first and takes longer on a busy machine, hence five minutes at most).
start=$SECONDS
until awk -F, 'NR > 1 && $6 != 0 { found = 1 } END { exit !found }' "$log"; do
    kill -0 "$APP_PID" 2>/dev/null || fail "the show ended early"
    [ $(( SECONDS - start )) -lt 300 ] || fail "the song never left its first order entry"
    sleep 0.1
done
echo "the song left its first order entry $(( SECONDS - start )) s after Run"
sleep 0.5
xdotool key Escape
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape: exit status $EXIT_STATUS"
[ -n "${E2E_SCREENSHOT_DIR:-}" ] && cp "$log" "$E2E_SCREENSHOT_DIR/frame_log.csv"

[ "$(head -n 1 "$log")" = "$header" ] || fail "header is '$(head -n 1 "$log")'"
[ "$(tail -c 1 "$log" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line is cut short"
report=$(awk -F, '
    function number(s) { return s ~ /^[0-9]+(\.[0-9]+)?$/ }
    function bad(why) { print "line " NR ": " why ": " $0; exit 1 }
    NR == 1 { next }
    {
        if (NF != 9) bad("not nine columns")
        for (i = 1; i <= 9; ++i) if (!number($i)) bad("column " i " is not a number")
        for (i = 1; i <= 5; ++i) if (i > 1 && $i !~ /\.[0-9][0-9][0-9]$/) bad("column " i " is not in ms to three places")
        for (i = 6; i <= 9; ++i) if ($i !~ /^[0-9]+$/) bad("column " i " is not a whole number")
        if (NR > 2 && $1 <= last) bad("the frame clock does not advance")
        last = $1
        if ($2 + 0.01 < $3 + $4 + $5) bad("frameMs is less than its parts")
        if ($8 != ($6 + 4) % 14) bad("background slot is not (order + 4) mod 14")
        if ($6 == 0 && $9 != 10) bad("order 0 does not draw foreground slot 10")
        if ($9 > 10) bad("no foreground slot " $9)
        if (($6 in fg) && fg[$6] != $9) bad("order " $6 " changes its foreground slot")
        fg[$6] = $9
        frames++
    }
    END { n = 0; for (o in fg) n++; printf "%d frames over %d order entries\n", frames, n }' "$log") || fail "$report"
frames=${report%% *}
# A loaded machine may draw only a few frames a second: the count asks only that frames were drawn.
[ "$frames" -ge 3 ] || fail "only $frames frames logged"
case "$report" in *" 1 order entries") fail "the log never left the first order entry" ;; esac
echo "ok: $report"
