#!/usr/bin/env bash
# With no display the dialog cannot be shown: one line on stderr naming what failed, status 1.
set -uo pipefail
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$BIN_DIR/vesk" 2>"$err" >/dev/null
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status, not 1"; cat "$err"; exit 1; }
[ "$(wc -l <"$err")" = 1 ] || { echo "FAIL: stderr is not one line:"; cat "$err"; exit 1; }
grep -q 'setup dialog' "$err" || { echo "FAIL: stderr does not name the dialog:"; cat "$err"; exit 1; }
echo "ok: $(cat "$err")"
