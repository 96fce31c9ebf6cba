#!/usr/bin/env bash
# The show window's close button ends the show with status 0.
. "$(dirname "$0")/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=dummy

dialog=$(wait_window '^ Vesk$' 20) || fail "no setup dialog"
click_in "$dialog" 148 53
dismiss_vsync_box 10
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no show window"
sleep 1
"$XCLOSE" "$window"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close button: exit status $EXIT_STATUS"
echo "ok: the close button exits 0"
