#!/usr/bin/env bash
# The show window's close button ends the show with status 0.
. "$(dirname "$0")/lib.sh"
start_xvfb
start_app SDL_AUDIODRIVER=dummy

dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
press_run "$dialog"
sleep 1
"$XCLOSE" "$SHOW_WINDOW"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close button: exit status $EXIT_STATUS"
echo "ok: the close button exits 0"
