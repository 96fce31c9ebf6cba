#!/usr/bin/env python3
"""Frame rates per scene slot from a VESK_FRAME_LOG file: for each background and foreground slot
the frames drawn, the median frame rate, the slowest tenth's rate (the 90th percentile of frameMs)
and the mean milliseconds of the scenes, the passes and the swap; then the whole show's median,
slowest tenth and slowest whole second.

    frame_times_table.py FRAMES.csv [BASELINE.csv]

With a baseline log the table puts its figures beside the first's."""
import csv
import math
import sys

BACKGROUND = ["fluid", "tile-grid", "backdrop", "zoom", "shaky-grid", "lathe-wire", "flicker", "circles",
              "path-sprites", "knot-particles", "hex-field", "voronoi-cubes", "field-lines", "voronoi-cubes"]
FOREGROUND = ["none", "lattice-sweep", "solids", "lathe", "ring-tunnel", "sprite-stream", "cards", "none",
              "discs", "hermite-lathe", "hex-field"]


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    # The first frame's time runs from its own start only, and holds the first flush of everything.
    return [{k: float(v) for k, v in row.items()} for row in rows[1:]]


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(math.ceil(fraction * len(ordered))) - 1)]


def summary(rows):
    if not rows:
        return None
    ms = [r["frameMs"] for r in rows]
    return {
        "frames": len(rows),
        "median": 1000 / percentile(ms, 0.5),
        "tenth": 1000 / percentile(ms, 0.9),
        "scenes": sum(r["scenesMs"] for r in rows) / len(rows),
        "passes": sum(r["passesMs"] for r in rows) / len(rows),
        "swap": sum(r["swapMs"] for r in rows) / len(rows),
    }


def slowest_second(rows):
    counts, wall = {}, 0.0
    for r in rows:
        wall += r["frameMs"]
        counts[int(wall // 1000)] = counts.get(int(wall // 1000), 0) + 1
    whole = [counts[s] for s in sorted(counts)[:-1]]  # the last second is cut short
    return min(whole) if whole else 0


def cell(s):
    if not s:
        return f"{'-':>5} {'':>6} {'':>6} {'':>19}"
    return f"{s['frames']:5d} {s['median']:6.1f} {s['tenth']:6.1f} {s['scenes']:6.1f}/{s['passes']:5.1f}/{s['swap']:5.1f}"


def main():
    logs = [read(p) for p in sys.argv[1:3]]
    if not logs:
        sys.exit(__doc__)
    heading = f"{'frames':>5} {'median':>6} {'10%':>6} {'scenes/passes/swap':>19}"
    names = ["this log", "baseline"][: len(logs)]
    print(f"{'slot':<22}" + "  |  ".join(f"{n:^39}" for n in names))
    print(f"{'':<22}" + "  |  ".join(heading for _ in logs) + "   (fps; mean ms)")
    for column, table in (("background", BACKGROUND), ("foreground", FOREGROUND)):
        for slot, name in enumerate(table):
            cells = [cell(summary([r for r in rows if int(r[column]) == slot])) for rows in logs]
            print(f"{column[:2]} {slot:2d} {name:<16}" + "  |  ".join(cells))
    print(f"{'whole show':<22}" + "  |  ".join(cell(summary(rows)) for rows in logs))
    print(f"{'slowest second (fps)':<22}" + "  |  ".join(f"{slowest_second(rows):5d}" + " " * 34 for rows in logs))


if __name__ == "__main__":
    main()
