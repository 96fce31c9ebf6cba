#!/usr/bin/env bash
# Whole shows at many seeds with the checking mode on, and one table line per seed.
#
#   tools/soak.sh [--seeds LIST] [--size WxH] [--fps F] [--jobs N] [--build DIR] [--window | --wine]
#
# Default: vesk-capture --check at the calendar seconds of LIST (1-20), 64x48, 10 fps, one show at a
# time. LIST is seeds and ranges A-B joined by commas: 1-20, or 0,5,3141592653,4294967295, or
# 1-3,100. Each line: the seed, the status (ok, or the exit status and the line the run ended with),
# the frames drawn, the order of the last frame, the show's length against xmrender --show --seed of
# the same seed (capture: equal when the frame count is the song's length in whole frames), the
# resident size after loading and at the end, and the seconds taken. Exits 1 if any seed failed.
#
# --window runs the real vesk under a private Xvfb with VESK_CHECK=1, in real time (about 95 s a
# show, so fewer seeds: --seeds 1-3 runs three shows, as many as LIST names). That show takes its seeds from the clock: the
# seed column names the calendar seconds of its start-up draws and of its first row
# (STARTUP/FIRSTROW, read from its VESK_TRACE_POSITION trace), and xmrender is given FIRSTROW, which
# alone decides the music. --wine does the same with the Windows build under Wine (build it first
# with tests/win32/run_wine_tests.sh; --build then names build-win). Frames are not counted there.
#
# After the table, one summary line: the seeds run, how many passed and failed, the slowest, the
# largest resident sizes and the time in all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

seeds=1-20
size=64x48
fps=10
jobs=1
build=""
mode=capture

usage() {
    sed -n '4p' "$0" | sed 's/^# */usage: /' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --seeds) seeds=${2:-}; shift 2 ;;
    --size) size=${2:-}; shift 2 ;;
    --fps) fps=${2:-}; shift 2 ;;
    --jobs) jobs=${2:-}; shift 2 ;;
    --build) build=${2:-}; shift 2 ;;
    --window) mode=window; shift ;;
    --wine) mode=wine; shift ;;
    *) usage ;;
    esac
done
# The seeds of LIST, one a line, in the order given.
seed_list=()
IFS=, read -r -a items <<<"$seeds"
[ ${#items[@]} -gt 0 ] || { echo "soak: --seeds wants seeds or ranges A-B joined by commas" >&2; exit 2; }
for item in "${items[@]}"; do
    if [[ "$item" =~ ^([0-9]{1,18})-([0-9]{1,18})$ ]]; then
        a=$((10#${BASH_REMATCH[1]}))
        b=$((10#${BASH_REMATCH[2]}))
        [ "$a" -le "$b" ] || { echo "soak: --seeds range $item wants A <= B" >&2; exit 2; }
        [ $((b - a)) -lt 100000 ] || { echo "soak: --seeds range $item is too long" >&2; exit 2; }
        for ((s = a; s <= b; ++s)); do seed_list+=("$s"); done
    elif [[ "$item" =~ ^[0-9]{1,18}$ ]]; then
        seed_list+=("$((10#$item))")
    else
        echo "soak: --seeds wants seeds or ranges A-B joined by commas, not '$item'" >&2
        exit 2
    fi
done
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "soak: --size wants WxH" >&2; exit 2; }
[[ "$fps" =~ ^[0-9]+$ ]] && [ "$fps" -ge 1 ] || { echo "soak: --fps wants a positive integer" >&2; exit 2; }
[[ "$jobs" =~ ^[0-9]+$ ]] && [ "$jobs" -ge 1 ] || { echo "soak: --jobs wants a positive integer" >&2; exit 2; }
if [ -z "$build" ]; then
    if [ "$mode" = wine ]; then build=$root/build-win; else build=$root/build; fi
fi

native=$root/build
[ "$mode" = capture ] && native=$build
xmrender=$native/bin/xmrender
song=$native/data/song.xm
[ -x "$xmrender" ] && [ -f "$song" ] || { echo "soak: no $xmrender or $song: build xmrender first" >&2; exit 2; }
case "$mode" in
capture) [ -x "$build/bin/vesk-capture" ] || { echo "soak: no $build/bin/vesk-capture" >&2; exit 2; } ;;
window) [ -x "$build/bin/vesk" ] || { echo "soak: no $build/bin/vesk" >&2; exit 2; } ;;
wine) [ -f "$build/bin/vesk.exe" ] || { echo "soak: no $build/bin/vesk.exe (tests/win32/run_wine_tests.sh builds it)" >&2; exit 2; } ;;
esac

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ "$mode" = wine ] && wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/results"

# The song's length in seconds for the first row's seed, as xmrender --show plays it.
xmrender_seconds() {
    local wav=$work/xm-$1.wav
    "$xmrender" --show --seed "$1" "$song" "$wav" 2>/dev/null || { echo "-"; return; }
    local bytes
    bytes=$(stat -c %s "$wav")
    rm -f "$wav"
    awk -v b="$bytes" 'BEGIN { printf "%.3f", (b - 44) / 4 / 44100 }'
}

megabytes() { awk -v k="$1" 'BEGIN { if (k == "" || k < 0) print "-"; else printf "%.0f", k / 1024 }'; }

# The line a failed run ended with: its last stderr line that is not the progress bar's.
last_words() { grep -v '^vesk-capture: \[\|^vesk-capture: resident\|^vesk-trace:' "$1" | tail -n 1 | tr '|' '/' || true; }

# One seed through vesk-capture --check: writes its table line to results/SEED.
run_capture_seed() {
    local seed=$1 dir=$work/seed-$1
    mkdir -p "$dir"
    local start end status=0
    start=$(date +%s.%N)
    # Not under nice: beside other work at normal priority a niced show gets almost no processor
    # (two short seeds took over 15 minutes so). Nice the whole soak where the machine is shared.
    "$build/bin/vesk-capture" --check --resident --seed "$seed" --size "$size" --fps "$fps" \
        --log "$dir/log.csv" --out "$dir/frames" 2>"$dir/err" || status=$?
    end=$(date +%s.%N)
    local frames order loaded ended shown songSeconds verdict
    frames=$(($(wc -l <"$dir/log.csv" 2>/dev/null || echo 1) - 1))
    [ "$frames" -lt 0 ] && frames=0
    order=$(tail -n 1 "$dir/log.csv" 2>/dev/null | awk -F, 'NR == 1 && $3 ~ /^[0-9]+$/ { print $3 }')
    loaded=$(megabytes "$(awk '/resident .* after loading/ { print $3 }' "$dir/err")")
    ended=$(megabytes "$(awk '/resident .* at the end/ { print $3 }' "$dir/err")")
    shown=$(awk -v f="$frames" -v r="$fps" 'BEGIN { printf "%.3f", f / r }')
    songSeconds=$(xmrender_seconds "$seed")
    # The capture ends on the last whole frame within the song.
    verdict=$(awk -v s="$shown" -v x="$songSeconds" -v r="$fps" 'BEGIN { if (x == "-") print "?"; else print (s <= x + 1e-9 && x - s < 1 / r) ? "=" : "!=" }')
    if [ "$status" -eq 0 ] && [ "$verdict" != "=" ]; then status=97; fi
    local state=ok
    [ "$status" -ne 0 ] && state="status $status: $(last_words "$dir/err")"
    [ "$status" -eq 97 ] && state="length differs from xmrender's"
    printf '%s|%s|%s|%s|%s %s %s|%s|%s|%.1f\n' "$seed" "$state" "$frames" "${order:--}" "$shown" "$verdict" "$songSeconds" \
        "$loaded" "$ended" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" >"$work/results/$seed"
    echo "soak: done $(cat "$work/results/$seed")" >&2
    rm -rf "$dir"
}

start_display() {
    exec 5>"$work/display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 5>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
}

# The resident kilobytes of a process, or nothing once it is gone.
resident_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# Follows a started show until it ends (at most $2 seconds): the resident size once the trace in $3
# says loading is done, and the last one seen. Sets LOADED_KB and ENDED_KB.
follow_resident() {
    LOADED_KB=""
    ENDED_KB=""
    local rss
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || return 0
        rss=$(resident_of "$1")
        if [ -n "$rss" ]; then
            [ -z "$LOADED_KB" ] && grep -q 'vesk-trace: loading-done' "$3" && LOADED_KB=$rss
            ENDED_KB=$rss
        fi
        sleep 0.1
    done
}

# One real show in a window, driven through its setup dialog (Run untouched: 1024x768, windowed)
# and left to run until its arrangement ends it. The native vesk goes through the end-to-end tests'
# own steps on a private Xvfb; vesk.exe through Wine's layout of the same dialog. Writes
# results/N and copies the show's stderr to show-N.err.
run_window_show() {
    local n=$1 status=0 start end
    start=$(date +%s.%N)
    if [ "$mode" = window ]; then
        (
            BIN_DIR=$build/bin
            . "$root/tests/e2e/lib.sh"
            start_xvfb
            start_app VESK_CHECK=1 VESK_TRACE_POSITION=1 SDL_AUDIODRIVER=dummy
            dialog=$(wait_window '^ Vesk$' 60) || fail "no setup dialog"
            press_run "$dialog"
            follow_resident "$APP_PID" 600 "$WORK/app.err"
            wait_exit 5
            cp "$WORK/app.err" "$work/show-$n.err"
            echo "$LOADED_KB $ENDED_KB" >"$work/show-$n.rss"
            [ "$EXIT_STATUS" = 0 ] || exit "${EXIT_STATUS/still running/124}"
        ) || status=$?
    else
        local err=$work/show-$n.err pid
        (cd "$work" && VESK_CHECK=1 VESK_TRACE_POSITION=1 exec wine "$build/bin/vesk.exe") >/dev/null 2>"$err" &
        pid=$!
        local dialog=""
        for _ in $(seq 600); do
            dialog=$(xdotool search --onlyvisible --name '^ Vesk$' 2>/dev/null | head -n 1 || true)
            [ -n "$dialog" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -n "$dialog" ]; then
            # Wine places the dialog a moment after showing it: wait until it stays put.
            local last="" now
            for _ in $(seq 50); do
                now=$(xdotool getwindowgeometry "$dialog" 2>/dev/null | tr -d '\n')
                [ -n "$now" ] && [ "$now" = "$last" ] && break
                last=$now
                sleep 0.2
            done
            eval "$(xdotool getwindowgeometry --shell "$dialog")"
            # Run, in dialog units (73, 25, 52, 15) as Wine lays the dialog out.
            awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$X" -v y="$Y" 'BEGIN {
                ux = (w - 6) / 138; uy = ux * 13 / 14; print int(x + 3 + (73 + 26) * ux), int(y + h - 3 - (70 - 25 - 7.5) * uy) }' |
                { read -r px py; xdotool mousemove "$px" "$py" click 1; }
            # The VSYNC! box, where it shows, takes Return.
            local box=""
            for _ in $(seq 30); do
                box=$(xdotool search --onlyvisible --name '^VSYNC!$' 2>/dev/null | head -n 1 || true)
                [ -n "$box" ] && { xdotool windowfocus "$box" key Return 2>/dev/null || true; break; }
                sleep 0.1
            done
            follow_resident "$pid" 600 "$err"
            echo "$LOADED_KB $ENDED_KB" >"$work/show-$n.rss"
        fi
        if kill -0 "$pid" 2>/dev/null; then
            kill -9 "$pid" 2>/dev/null || true
            status=124
        fi
        wait "$pid" || status=$?
        [ -n "$dialog" ] || status=125
    fi
    end=$(date +%s.%N)
    local err=$work/show-$n.err seeds order songSeconds state=ok loaded="" ended=""
    [ -f "$work/show-$n.rss" ] && read -r loaded ended <"$work/show-$n.rss"
    # Wine's stderr ends its lines with CR LF: the CR would end up in the seed given to xmrender.
    # A show that failed before its stderr was kept leaves no file: its seeds are then unknown.
    seeds=$(tr -d '\r' 2>/dev/null <"$err" | awk '/vesk-trace: seeds/ { print $3 "/" $4 }' || true)
    order=$(tr -d '\r' 2>/dev/null <"$err" | awk '/vesk-trace: position/ { o = $4 } END { print o }' || true)
    songSeconds=-
    [ -n "$seeds" ] && songSeconds=$(xmrender_seconds "${seeds#*/}")
    if [ "$status" -ne 0 ]; then
        state="status $status"
        [ -f "$err" ] && state="$state: $(last_words "$err")"
    fi
    printf '%s|%s|-|%s|%s|%s|%s|%.1f\n' "${seeds:-show$n}" "$state" "${order:--}" "- vs $songSeconds" "$(megabytes "$loaded")" \
        "$(megabytes "$ended")" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" >"$work/results/$n"
    echo "soak: done $(cat "$work/results/$n")" >&2
}

count=${#seed_list[@]}
echo "soak: $count seed(s), mode $mode, $size at $fps fps, $jobs at a time" >&2
if [ "$mode" = capture ]; then
    running=0
    for seed in "${seed_list[@]}"; do
        run_capture_seed "$seed" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait
else
    if [ "$mode" = wine ]; then
        start_display
        export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} WINEARCH=win64 WINEDEBUG=-all
        export WINEDLLOVERRIDES="mscoree,mshtml="
        # A new prefix is made once, before the first show, so that no show waits for it.
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "soak: creating the Wine prefix $WINEPREFIX (once)" >&2
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w 2>/dev/null || true
        fi
    fi
    # Real time on one display: one show after the other, as many as LIST names (the clock gives
    # their seeds).
    for n in $(seq "$count"); do run_window_show "$n"; done
fi

# The table, in seed order, then one summary line.
{
    echo "seed|status|frames|last order|length s (shown = xmrender)|MB loaded|MB end|seconds"
    for f in $(ls "$work/results" | sort -n); do cat "$work/results/$f"; done
} | column -t -s '|'
failed=$(awk -F'|' '$2 != "ok"' "$work"/results/* | wc -l)
awk -F'|' -v failed="$failed" '
    { n++; secs += $8; if ($6 != "-" && $6 > maxload) maxload = $6; if ($7 != "-" && $7 > maxend) maxend = $7
      if ($8 + 0 >= slowest) { slowest = $8 + 0; slowestSeed = $1 } }
    END { printf "soak: %d seeds, %d passed, %d failed, slowest %s (%.0f s); resident at most %s MB after loading, %s MB at the end; %.0f s in all\n",
                 n, n - failed, failed, slowestSeed, slowest, maxload + 0, maxend + 0, secs }' "$work"/results/*
[ "$failed" -eq 0 ]
