#!/usr/bin/python3
"""The web page's figures (a benchmark, not a test): frame times of a whole real-time show at 1024x768
in headless Chromium (median and slowest tenth, from the page's own log), the loading time from Run to
the first frame, the sound (its output, late or missed blocks over the whole show, and how far the heard
position lies behind the frame clock over the show's first 10 s, against vesk-capture's timeline), the
transfer size (html + js + wasm, gzip), the page's CPU per frame up to handing WebGL its draws, per
foreground scene (window.veskFrameCosts), and beside them the native show's frame times from
VESK_FRAME_LOG (the real window under Xvfb at its own clock's seed, bench/app/show_frame_times.sh) and
vesk-capture's time per frame for the same seed.

    bench/web/page_bench.py [--page build-web/page] [--native build] [--seed N] [--native-seconds S]

The native figure is vesk-capture's wall time per frame for the same show on Mesa's llvmpipe with no
window (PNG writing included): the native presentation keeps no per-frame log to read."""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
from page_harness import Browser, PageServer, heard_lags  # noqa: E402


def gzip_size(directory):
    total = 0
    for name in ("index.html", "vesk.js", "vesk.wasm"):
        with open(os.path.join(directory, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def slowest_tenth(values):
    ordered = sorted(values)
    return ordered[int(len(ordered) * 0.9)] if ordered else 0


def page_figures(page, seed):
    server = PageServer(page)
    browser = Browser()
    try:
        browser.driver.get(server.url(f"?seed={seed}&run=1024x768"))
        browser.wait_for(lambda: browser.state() == "ended", 1800, "the end of the show")
        log = browser.js("return window.veskLog;")
        costs = browser.js("return window.veskFrameCosts;")
        times = browser.js("return window.veskTimes;")
        audio = browser.js("const a = window.veskAudio; return a && [a.underruns, a.callbacks, a.kind];")
        line = browser.js("return document.getElementById('line').textContent;")
        errors = [e["message"] for e in browser.take_console() if e.get("level") == "SEVERE"]
    finally:
        browser.close()
        server.close()
    now_ms = [int(line.split(",")[1]) for line in log[1:]]
    frame_ms = [b - a for a, b in zip(now_ms, now_ms[1:])]
    return {
        "frames": len(now_ms),
        "median_ms": statistics.median(frame_ms) if frame_ms else 0,
        "slowest_tenth_ms": slowest_tenth(frame_ms),
        "loading_ms": times["show"] - times["loading"],
        "sound_output": audio[2] if audio else None,
        "late_blocks": audio[0] if audio else None,
        "blocks": audio[1] if audio else None,
        "end_line": line,
        "console_errors": errors,
        "log": log,
        "costs": costs,
    }


def scene_costs(log, costs):
    """Median and slowest tenth of the page's frame CPU per foreground scene slot: cost k belongs to
    log line k + 1 (the header first)."""
    by_scene = {}
    for line, cost in zip(log[1:], costs):
        by_scene.setdefault(int(line.split(",")[5]), []).append(cost)
    return {scene: (statistics.median(v), slowest_tenth(v), len(v)) for scene, v in sorted(by_scene.items())}


def native_show_frame_times(native):
    """The native show's frame times (ms) from VESK_FRAME_LOG, a whole show under Xvfb."""
    script = os.path.join(os.path.dirname(__file__), "..", "app", "show_frame_times.sh")
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "frames.csv")
        subprocess.run([script, path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, BIN_DIR=os.path.join(os.path.abspath(native), "bin")), timeout=1200)
        with open(path) as f:
            rows = f.read().splitlines()[1:]
    return [float(row.split(",")[1]) for row in rows]


def native_figures(capture, seed, seconds):
    with tempfile.TemporaryDirectory() as out:
        log = os.path.join(out, "log.csv")
        start = time.monotonic()
        command = [capture, "--seed", str(seed), "--fps", "60", "--log", log, "--out", out]
        if seconds:
            command += ["--seconds", str(seconds)]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.monotonic() - start
        with open(log) as f:
            lines = f.read().splitlines()
    frames = len(lines) - 1
    return {"frames": frames, "mean_ms_per_frame_with_loading": 1000 * elapsed / max(frames, 1), "log": lines}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build-web/page")
    parser.add_argument("--native", default="build")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--native-seconds", type=float, default=None, help="capture only this much natively")
    args = parser.parse_args()
    print(f"transfer size (gzip): {gzip_size(args.page) / 1024:.1f} KiB")
    web = page_figures(args.page, args.seed)
    page_log = web.pop("log")
    costs = web.pop("costs")
    print("page, 1024x768, headless Chromium:", web)
    print("page CPU per frame up to handing WebGL its draws, by foreground scene (ms: median, slowest tenth, frames):")
    for scene, (median, slow, count) in scene_costs(page_log, costs).items():
        print(f"  scene {scene}: {median:.1f}, {slow:.1f}, {count}")
    show = native_show_frame_times(args.native)
    print(f"| frame time, 1024x768 | median | slowest tenth |\n|---|---|---|\n"
          f"| page (headless Chromium, SwiftShader) | {web['median_ms']:.1f} ms | {web['slowest_tenth_ms']:.1f} ms |\n"
          f"| native show (Xvfb, llvmpipe, VESK_FRAME_LOG) | {statistics.median(show):.1f} ms | {slowest_tenth(show):.1f} ms |")
    native = native_figures(os.path.join(args.native, "bin", "vesk-capture"), args.seed, args.native_seconds)
    native_log = native.pop("log")
    print("native vesk-capture, 1024x768, llvmpipe:", native)
    lags, _ = heard_lags(page_log, native_log, 10000)
    if lags:
        print(f"heard position behind the frame clock over the first 10 s: median {statistics.median(lags):.0f} ms, "
              f"slowest tenth {slowest_tenth(lags)} ms, over {len(lags)} frames")


if __name__ == "__main__":
    main()
