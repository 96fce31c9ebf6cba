# The drawing of tools/flash-report.sh: flash report CSV, capture log CSV, output PNG, source root.
# The slot and post-pass names are read from the director's own tables in the source (app/director.cpp,
# app/director_plan.h), so the picture names what the show runs; a slot whose name cannot be read is
# shown by number.
import csv
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

REPORT_HEADER = ["second", "flashes", "red_flashes", "largest_area", "fail"]
MOST_A_SECOND = 3  # more flashes than this in a second fail

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def fail(message):
    sys.exit(f"flash-report: {message}")


def read_report(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != REPORT_HEADER:
        fail(f"{path}: not a flash report (its header is not {','.join(REPORT_HEADER)})")
    return [{"second": int(r[0]), "flashes": int(r[1]), "red": int(r[2]), "area": float(r[3]), "fail": r[4] == "1"}
            for r in rows[1:]]


def read_log(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    needed = {"frame", "nowMs", "background", "foreground", "postPassChoice"}
    if not rows or not needed <= set(rows[0]):
        fail(f"{path}: not a capture log (vesk-capture --log)")
    return rows


def slot_names(root):
    """The two slot tables of app/director.cpp: {slot: name} for background and foreground."""
    tables = {"kBackgroundScenes": {}, "kForegroundScenes": {}}
    try:
        source = open(os.path.join(root, "app", "director.cpp")).read()
    except OSError:
        return tables
    for table, names in tables.items():
        body = re.search(table + r"\[[^\]]*\]\s*=\s*\{(.*?)\};", source, re.S)
        for line in body.group(1).splitlines() if body else []:
            entry = re.search(r"(?:&(\w+?)Scene::entry|nullptr),\s*//\s*(\d+)", line)
            if entry:
                words = re.findall(r"[A-Z][a-z0-9]*", entry.group(1) or "")
                names[int(entry.group(2))] = "-".join(w.lower() for w in words) if words else "none"
    return tables


def post_variant_names(root):
    """The post-processing variants of app/director_plan.h, as postPassChoice % their count picks them."""
    try:
        source = open(os.path.join(root, "app", "director_plan.h")).read()
    except OSError:
        return []
    body = re.search(r"enum class PostVariant\s*\{([^}]*)\}", source)
    variants = re.findall(r"(\w+)\s*=\s*(\d+)", body.group(1)) if body else []
    names = [None] * len(variants)
    for name, value in variants:
        names[int(value)] = re.sub(r"(?<!^)([A-Z])", r"-\1", name).lower()
    return names


# One colour a slot (there are 14 background slots) and one a post-pass variant.
PALETTE = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22",
           "#17becf", "#393b79", "#ad494a", "#637939", "#e7ba52"]
PASS_PALETTE = ["#1f77b4", "#d62728", "#9467bd", "#bcbd22", "#17becf", "#7f7f7f", "#2ca02c", "#ff7f0e"]


def main():
    report_path, log_path, out_path, root = sys.argv[1:5]
    seconds = read_report(report_path)
    log = read_log(log_path)
    if not seconds:
        fail(f"{report_path}: no seconds")
    slots = slot_names(root)
    variants = post_variant_names(root)

    font = ImageFont.truetype(FONT_FILE, 15) if os.path.exists(FONT_FILE) else ImageFont.load_default()
    small = ImageFont.truetype(FONT_FILE, 12) if os.path.exists(FONT_FILE) else font

    n = len(seconds)
    top = max([MOST_A_SECOND + 1] + [max(s["flashes"], s["red"]) for s in seconds])
    top = (top + 4) // 5 * 5
    left, right, plot_top, plot_height = 70, 30, 60, 330
    px = max(4, min(14, 1500 // n))
    width = left + n * px + right
    strip_height, strip_gap = 26, 8
    strips_top = plot_top + plot_height + 40
    legend_top = strips_top + 3 * (strip_height + strip_gap) + 10

    # The legend's entries, to size the picture.
    def used(column, names):
        values = sorted({int(r[column]) for r in log})
        return [(v, names.get(v, f"slot {v}")) for v in values]

    backgrounds = used("background", slots["kBackgroundScenes"])
    foregrounds = used("foreground", slots["kForegroundScenes"])
    passes = sorted({int(r["postPassChoice"]) % max(1, len(variants)) for r in log})
    legend_rows = 3
    height = legend_top + legend_rows * 58 + 20

    image = Image.new("RGB", (max(width, 900), height), "white")
    draw = ImageDraw.Draw(image)
    failing = sum(s["fail"] for s in seconds)
    draw.text((left, 12), f"{os.path.basename(report_path)}: flashes per second, {failing} of {n} seconds "
              f"over the threshold (more than {MOST_A_SECOND} a second)", fill="black", font=font)
    draw.text((left, 34), "bars: general flashes (failing seconds darker)   red ticks: red flashes   "
              "grey: share of the picture flashing (right axis)", fill="#555555", font=small)

    def y_of(value):
        return plot_top + plot_height - value * plot_height / top

    # Axes and grid.
    for v in range(0, top + 1, 5):
        y = y_of(v)
        draw.line([(left, y), (left + n * px, y)], fill="#e6e6e6")
        draw.text((left - 30, y - 8), f"{v:>2}", fill="black", font=small)
    draw.text((left + n * px + 4, plot_top - 8), "1", fill="#888888", font=small)
    draw.text((left + n * px + 4, plot_top + plot_height - 8), "0", fill="#888888", font=small)
    # Flashing share, then the bars over it.
    for i, s in enumerate(seconds):
        x = left + i * px
        y = plot_top + plot_height * (1 - s["area"])
        draw.rectangle([x, y, x + px - 1, plot_top + plot_height], fill="#f0f0f0")
    for i, s in enumerate(seconds):
        x = left + i * px
        colour = "#2f4b7c" if s["fail"] else "#a5b8d6"
        if s["flashes"]:
            draw.rectangle([x + 1, y_of(s["flashes"]), x + px - 2, y_of(0)], fill=colour)
        if s["red"]:
            y = y_of(s["red"])
            draw.line([(x, y), (x + px - 1, y)], fill="#d62728", width=3)
    # The threshold.
    y = y_of(MOST_A_SECOND)
    for x in range(left, left + n * px, 10):
        draw.line([(x, y), (min(x + 5, left + n * px), y)], fill="black", width=2)
    draw.text((4, y - 8), "over: fails", fill="black", font=small)
    draw.line([(left, plot_top), (left, y_of(0))], fill="black")
    draw.line([(left, y_of(0)), (left + n * px, y_of(0))], fill="black")
    for sec in range(0, n + 1, 10):
        x = left + sec * px
        draw.line([(x, y_of(0)), (x, y_of(0) + 5)], fill="black")
        draw.text((x - 8, y_of(0) + 8), str(sec), fill="black", font=small)
    draw.text((left + n * px // 2 - 40, y_of(0) + 22), "show time (s)", fill="black", font=small)

    # The slots along the same axis.
    def strip(row, label, column, colour_of):
        y0 = strips_top + row * (strip_height + strip_gap)
        draw.text((4, y0 + 5), label, fill="black", font=small)
        for r in log:
            t = int(r["nowMs"]) / 1000.0
            frame_px = max(1, round(px * (1000.0 / 60) / 1000))
            x = left + t * px
            draw.rectangle([x - frame_px, y0, x, y0 + strip_height], fill=colour_of(int(r[column])))

    strip(0, "background", "background", lambda v: PALETTE[v % len(PALETTE)])
    strip(1, "foreground", "foreground", lambda v: PALETTE[v % len(PALETTE)])
    strip(2, "post pass", "postPassChoice", lambda v: PASS_PALETTE[v % max(1, len(variants)) % len(PASS_PALETTE)])

    # Legends.
    def legend(row, title, entries):
        y = legend_top + row * 58
        draw.text((4, y), title, fill="black", font=small)
        x, line = left + 40, 0
        for colour, name in entries:
            w = 22 + int(draw.textlength(name, font=small)) + 14
            if x + w > image.width - 10:
                x, line = left + 40, line + 1
            draw.rectangle([x, y + line * 18 + 2, x + 14, y + line * 18 + 14], fill=colour)
            draw.text((x + 18, y + line * 18), name, fill="black", font=small)
            x += w

    legend(0, "background", [(PALETTE[v % len(PALETTE)], f"{v} {name}") for v, name in backgrounds])
    legend(1, "foreground", [(PALETTE[v % len(PALETTE)], f"{v} {name}") for v, name in foregrounds])
    legend(2, "post pass", [(PASS_PALETTE[v % len(PASS_PALETTE)], variants[v] if v < len(variants) else str(v))
                            for v in passes])
    image.save(out_path)


main()
