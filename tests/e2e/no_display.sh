#!/usr/bin/env bash
# With no display the dialog cannot be shown: one line on stderr naming what failed, status 1.
# Both with the X11 driver asked for, and with SDL left to choose, where it must not fall back to
# a driver that shows nothing (the dialog would then wait for ever where nobody can see it).
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An empty runtime folder: no Wayland socket, and libwayland says nothing about a missing one.
# Without a runtime folder libwayland would complain on stderr, so the show must not ask it then.
mkdir -m 700 "$work/runtime"

# no_display LABEL [ENV=VALUE ...]
no_display() {
    local label=$1 status
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" \
        timeout 30 "$BIN_DIR/vesk" 2>"$work/err" >/dev/null
    status=$?
    [ "$status" != 124 ] || { echo "FAIL ($label): still running after 30 s"; exit 1; }
    [ "$status" = 1 ] || { echo "FAIL ($label): exit status $status, not 1"; cat "$work/err"; exit 1; }
    [ "$(wc -l <"$work/err")" = 1 ] || { echo "FAIL ($label): stderr is not one line:"; cat "$work/err"; exit 1; }
    grep -q 'setup dialog' "$work/err" || { echo "FAIL ($label): stderr does not name the dialog:"; cat "$work/err"; exit 1; }
    echo "ok ($label): $(cat "$work/err")"
}
no_display "X11 asked for" XDG_RUNTIME_DIR="$work/runtime" SDL_VIDEODRIVER=x11
no_display "SDL's choice" -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime"
no_display "SDL's choice, no runtime folder" -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR
