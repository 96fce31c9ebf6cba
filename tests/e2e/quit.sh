#!/usr/bin/env bash
# In the dialog Enter and Escape do nothing; Quit ends with status 0 and opens no window.
# A close request on the dialog acts as Quit.
. "$(dirname "$0")/lib.sh"
start_xvfb

for ending in quit close; do
    start_app SDL_AUDIODRIVER=dummy
    dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $(( X + 30 )) $(( Y + 100 ))
    xdotool key Return Escape KP_Enter
    sleep 1
    kill -0 "$APP_PID" 2>/dev/null || fail "Enter or Escape ended the dialog"
    xdotool search --onlyvisible --name '^ Vesk$' >/dev/null || fail "Enter or Escape closed the dialog"

    if [ $ending = quit ]; then click_in "$dialog" 148 82; else "$XCLOSE" "$dialog"; fi
    wait_exit 10
    [ "$EXIT_STATUS" = 0 ] || fail "$ending: exit status $EXIT_STATUS"
    [ ! -s "$WORK/app.err" ] || fail "$ending is not silent: $(cat "$WORK/app.err")"
    grep -q . "$WORK/app.out" && fail "$ending printed to stdout"
    # No window but the dialog ever existed: nothing asked for a swap interval, so no VSYNC box.
done
echo "ok: Enter and Escape ignored; Quit and a close request exit 0 silently"
