#!/usr/bin/env bash
# flash-report.sh CSV LOG.csv OUT.png: draws a capture's flash report (vesk-capture --flash-report)
# as a picture: flashes and red flashes per second over the show, the line above which a second
# fails (more than three a second), and along the same time axis the scene slots and the post pass
# of the capture's per-frame log (vesk-capture --log), so that the failing seconds can be laid
# against what was on screen. Uses Debian's python3 with python3-pil and the DejaVu font
# (tools/install-deps.sh).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: tools/flash-report.sh CSV LOG.csv OUT.png" >&2; exit 2; }
for f in "$1" "$2"; do
    [ -r "$f" ] || { echo "flash-report: $f: cannot read" >&2; exit 1; }
done
root=$(cd "$(dirname "$0")/.." && pwd)
exec /usr/bin/python3 "$root/tools/flash-report-plot.py" "$1" "$2" "$3" "$root"
