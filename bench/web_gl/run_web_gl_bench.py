#!/usr/bin/python3
"""The show's three heaviest block streams through the WebGL layer in headless Chromium (SwiftShader)
beside Mesa's own GL natively, both into a 1024x1024 target. A benchmark, not a test: it prints.
The browser's figures are medians over REPEATS sendings after a first one, whose sending time is
printed apart (the page's vesk_test_bench); run it several times, as the machine's load moves them.

Usage: run_web_gl_bench.py CASES_PAGE_DIR [NATIVE_BENCH_BINARY] [REPEATS]
(CASES_PAGE_DIR is build/web-gl-cases after `ctest -R web_gl_page_build`; the native binary is
build/bench/web_gl/block_streams_bench.)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

STREAMS = ["LatticeSweep", "FieldLines", "KnotParticles"]
BLOCKS = {"LatticeSweep": 27000, "FieldLines": 6561, "KnotParticles": 4000}


def browser_figures(page_dir, repeats):
    profile = tempfile.mkdtemp(prefix="vesk-webgl-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + profile):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.set_script_timeout(900)
    try:
        driver.get("file://" + os.path.join(page_dir, "gl_cases.html"))
        WebDriverWait(driver, 60).until(lambda d: d.execute_script("return window.veskReady === true"))
        driver.execute_script("return Module.ccall('vesk_test_init', 'number', [], [])")
        figures = {}
        for index, stream in enumerate(STREAMS):
            figures[stream] = driver.execute_script(
                "const p = Module.ccall('vesk_test_bench', 'number', ['number', 'number'], arguments) / 8;"
                "return Array.from(Module.HEAPF64.subarray(p, p + 4));", index, repeats)
        return figures
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def native_figures(binary):
    if not binary or not os.path.exists(binary):
        return {}
    out = subprocess.run([binary, "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    return {b["name"].replace("BM_", ""): b["real_time"] for b in json.loads(out)["benchmarks"]}


def main():
    page_dir = os.path.abspath(sys.argv[1])
    binary = sys.argv[2] if len(sys.argv) > 2 else ""
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    web = browser_figures(page_dir, repeats)
    native = native_figures(binary)
    print("%-15s %7s | %12s %12s %9s %11s %13s | %12s %12s" % (
        "stream", "blocks", "web send ms", "web draw ms", "draws", "us/block", "first send ms", "Mesa send ms",
        "Mesa draw ms"))
    for stream in STREAMS:
        send, draw, draws, first = web[stream]
        print("%-15s %7d | %12.2f %12.2f %9.1f %11.3f %13.2f | %12s %12s" % (
            stream, BLOCKS[stream], send, draw, draws, 1000.0 * send / BLOCKS[stream], first,
            "%.2f" % native["Send" + stream] if native else "-", "%.2f" % native["Draw" + stream] if native else "-"))


if __name__ == "__main__":
    main()
