#!/usr/bin/env bash
# tools/flash-report.sh on a small report and log: a picture whose failing seconds are drawn in the
# failing colour (and only when some fail), and a clear refusal of a file that is not a report.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

{
    echo "frame,nowMs,order,row,background,foreground,progress,postPassChoice,clear"
    for f in $(seq 0 179); do echo "$f,$(( (f + 1) * 1000 / 60 )),$(( f / 20 )),0,$(( (f / 20 + 4) % 14 )),$(( f / 20 % 11 )),0.5,3,0"; done
} >"$work/log.csv"
printf 'second,flashes,red_flashes,largest_area,fail\n0,2,0,0.5000,0\n1,7,4,1.0000,1\n2,3,3,0.2500,0\n' >"$work/failing.csv"
printf 'second,flashes,red_flashes,largest_area,fail\n0,2,0,0.5000,0\n1,3,1,1.0000,0\n2,0,0,0.0000,0\n' >"$work/calm.csv"

# count_colour PNG RRGGBB: how many pixels of the picture have that colour.
count_colour() {
    /usr/bin/python3 -c "import sys; from PIL import Image; c = tuple(bytes.fromhex(sys.argv[2])); \
print(list(Image.open(sys.argv[1]).convert('RGB').getdata()).count(c))" "$1" "$2"
}
failing_bar=2f4b7c
"$root/tools/flash-report.sh" "$work/failing.csv" "$work/log.csv" "$work/failing.png" || fail "the plot failed"
[ "$(count_colour "$work/failing.png" "$failing_bar")" -gt 0 ] || fail "no failing second drawn"
"$root/tools/flash-report.sh" "$work/calm.csv" "$work/log.csv" "$work/calm.png" || fail "the plot failed"
[ "$(count_colour "$work/calm.png" "$failing_bar")" -eq 0 ] || fail "a failing second drawn where none fails"

status=0
out=$("$root/tools/flash-report.sh" "$work/log.csv" "$work/log.csv" "$work/bad.png" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a log taken for a report"
[[ "$out" == *"not a flash report"* ]] || fail "unclear refusal: $out"
[ ! -e "$work/bad.png" ] || fail "a picture of a file that is no report"
echo "flash-report.sh: the picture and the refusal as expected"
