# Shared steps of the end-to-end tests: a private Xvfb, the real executable, xdotool.
# Sourced by the scenario scripts; BIN_DIR and XCLOSE come from CTest.
set -euo pipefail

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""

cleanup() {
    [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# What the show was doing when a wait ran out: whether it still runs, each thread's name, state
# and kernel wait, and the windows on the display. A show that hangs is told from a slow one.
describe_app() {
    [ -n "$APP_PID" ] || return 0
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "--- the show has ended" >&2
        return 0
    fi
    echo "--- the show is still running; its threads (name, state, kernel wait):" >&2
    local task
    for task in /proc/"$APP_PID"/task/*; do
        printf '  %s %s %s\n' "$(cat "$task/comm" 2>/dev/null)" \
            "$(awk '{ print $3 }' "$task/stat" 2>/dev/null)" "$(cat "$task/wchan" 2>/dev/null)" >&2
    done
    [ -n "${DISPLAY:-}" ] && { echo "--- windows on $DISPLAY:" >&2; xwininfo -root -children 2>&1 | tail -n +6 >&2; }
    return 0
}

fail() {
    echo "FAIL: $*" >&2
    describe_app
    [ -f "$WORK/app.err" ] && { echo "--- stderr of the show:" >&2; cat "$WORK/app.err" >&2; }
    exit 1
}

start_xvfb() {
    exec 5>"$WORK/display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$WORK/display")"
}

# start_app [ENV=VALUE ...]: starts the show in the background.
start_app() {
    env "$@" "$BIN_DIR/vesk" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# wait_window NAME-REGEX SECONDS: prints the id of the first visible window with that name. The
# dialog is given a minute: under a loaded parallel run its first GL frame has taken over 20 s.
wait_window() {
    local id=""
    for _ in $(seq $(( $2 * 10 ))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# click_in WINDOW X Y: a left click at (X, Y) of the window's client area. The pointer rests there
# a moment first, as a hand's does, so the dialog has drawn a frame with the control under it.
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $(( X + $2 )) $(( Y + $3 ))
    sleep 0.3
    xdotool click 1
    sleep 0.2
}

# wait_exit SECONDS: waits for the show to end and sets EXIT_STATUS ("still running" if it did not).
# Not for $(...): only this shell can wait for its own child.
wait_exit() {
    EXIT_STATUS="still running"
    for _ in $(seq $(( $1 * 10 ))); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$APP_PID" || EXIT_STATUS=$?
            APP_PID=""
            return 0
        fi
        sleep 0.1
    done
}

# wait_titled TITLE SECONDS: the id of a top-level window with exactly that title. SDL's message
# boxes set a title that xdotool's name search does not see, so the window tree is read instead.
wait_titled() {
    local id=""
    for _ in $(seq $(( $2 * 10 ))); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$1\":" '$2 == t { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The VSYNC box shows where the driver offers no swap control (Xvfb's does not): dismiss it.
dismiss_vsync_box() {
    local box
    box=$(wait_titled 'VSYNC!' "${1:-5}") || return 0
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
    xdotool key --window "$box" Return 2>/dev/null || true
    sleep 0.3
    # SDL's box takes Return as its default button; click OK too in case the key went astray.
    if wait_titled 'VSYNC!' 1 >/dev/null; then
        xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT - 20 )) click 1
    fi
}

# vsync_box_shown: whether the VSYNC box is on the screen now.
vsync_box_shown() { xwininfo -root -children 2>/dev/null | grep -q '"VSYNC!":'; }

# pass_vsync_box SECONDS: after Run, waits until the show's window is visible, dismissing the VSYNC
# box whenever it shows (it comes before the window is shown, and later on a busy machine), and sets
# SHOW_WINDOW; returns 1 if the window did not show within SECONDS or the show ended.
pass_vsync_box() {
    local until=$(( SECONDS + $1 ))
    SHOW_WINDOW=""
    while [ "$SECONDS" -lt "$until" ]; do
        if vsync_box_shown; then dismiss_vsync_box 1; continue; fi
        SHOW_WINDOW=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1 || true)
        # A window found while the box came up may be the box itself.
        [ -n "$SHOW_WINDOW" ] && ! vsync_box_shown && return 0
        kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# press_run DIALOG: clicks Run, dismisses the VSYNC box if it shows, waits for the show's window
# and sets SHOW_WINDOW and its geometry (X, Y, WIDTH, HEIGHT).
press_run() {
    click_in "$1" 148 53
    pass_vsync_box 120 || fail "no show window"
    eval "$(xdotool getwindowgeometry --shell "$SHOW_WINDOW")"
}

# wait_trace_line PATTERN SECONDS: waits until the show (started with VESK_TRACE_POSITION=1) has
# written a "vesk-trace: PATTERN" line and prints how long that took; fails if it did not in time.
wait_trace_line() {
    local start=$SECONDS
    while [ $(( SECONDS - start )) -lt "$2" ]; do
        if grep -q "^vesk-trace: $1" "$WORK/app.err"; then
            echo "vesk-trace: $1 after $(( SECONDS - start )) s"
            return 0
        fi
        kill -0 "$APP_PID" 2>/dev/null || fail "the show ended while waiting for '$1'"
        sleep 0.1
    done
    fail "no '$1' within $2 s"
}

# wait_show_frames SECONDS: waits until loading is over and the show has drawn its first frame (its
# first position reading), so screenshots see the show and not the loading bar.
wait_show_frames() {
    wait_trace_line loading-done "$1"
    wait_trace_line position "$1"
}

# screenshot FILE: the whole screen.
screenshot() { import -window root "$1"; }

# pixels_differing A B X Y W H: how many pixels of a region differ between two screenshots.
pixels_differing() {
    convert "$1" -crop "$5x$6+$3+$4" +repage "$WORK/differing_a.png"
    convert "$2" -crop "$5x$6+$3+$4" +repage "$WORK/differing_b.png"
    # compare's status is 1 when the pictures differ; only its count matters here.
    { compare -metric AE "$WORK/differing_a.png" "$WORK/differing_b.png" null: 2>&1 || true; } |
        awk '{ printf "%d", $1 + 0 }'
}

# shows_picture FILE X Y W H: the region holds a picture of the show, not the main loop's white
# clear nor the loading bar: not nearly all white, and more than a flat fill (some moments of the
# show are dark and hold few colours).
shows_picture() {
    local mean colours
    mean=$(mean_of "$@")
    colours=$(distinct_colours "$@")
    awk -v m="$mean" -v c="$colours" 'BEGIN { exit !(m < 0.97 && c > 4) }'
}

# mean_of FILE X Y W H: mean grey level 0..1 of a region.
mean_of() { convert "$1" -crop "$4x$5+$2+$3" -colorspace Gray -format '%[fx:mean]' info:; }

# distinct_colours FILE X Y W H: how many colours a region holds.
distinct_colours() { convert "$1" -crop "$4x$5+$2+$3" -format '%k' info:; }

# frames_of WAV: the stereo frames a 16-bit WAV file holds.
frames_of() { echo $(( ($(stat -c %s "$1") - 44) / 4 )); }

# played_whole_show AUDIO: the show that just ended by itself played the arrangement of its run's
# second: the device (SDL's disk driver, writing AUDIO) has played the show xmrender renders for
# that second, less the two seconds the mixing runs ahead. The song's first row seeds the
# arrangement with the calendar second it starts in: the one of the loading's end (traced in
# milliseconds just before playback starts), or the next if it ticked over. Needs SONG_XM and the
# show's VESK_TRACE_POSITION=1; prints what it found, fails otherwise.
played_whole_show() {
    local played loaded seed show_frames ahead tried=""
    played=$(( $(stat -c %s "$1") / 4 ))
    loaded=$(awk '/^vesk-trace: loading-done/ { print $3; exit }' "$WORK/app.err")
    [ -n "$loaded" ] || fail "no loading-done trace"
    for seed in $(( loaded / 1000 )) $(( loaded / 1000 + 1 )); do
        "$BIN_DIR/xmrender" --show --seed "$seed" "$SONG_XM" "$WORK/show.wav" 2>/dev/null ||
            fail "xmrender cannot render the song"
        show_frames=$(frames_of "$WORK/show.wav")
        ahead=$(( show_frames - played ))
        # Two seconds of ring, give or take the device's own buffering and the last segment.
        if [ "$ahead" -gt $(( 44100 * 3 / 2 )) ] && [ "$ahead" -lt $(( 44100 * 3 )) ]; then
            echo "the show ended by itself after $(( played * 1000 / 44100 )) ms of sound" \
                 "(the $show_frames-frame show of second $seed)"
            return 0
        fi
        tried="$tried, $show_frames frames for second $seed"
    done
    fail "played $played frames; the shows rendered for the run's second${tried}"
}
