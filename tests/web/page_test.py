"""The web page end to end in headless Chromium: its form, the loading bar, the moving picture, the
sound, the end and Run again, the console, and the capture mode against the native vesk-capture.

Environment: VESK_WEB_PAGE (build-web/page), VESK_WEB_PAGE_CHECKED (the same page built with
emscripten's assertions), VESK_CAPTURE (the native build's vesk-capture) and VESK_WORK_DIR (a folder
for the native capture's files)."""
import io
import os
import subprocess
import sys
import time
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(__file__))
from page_harness import Browser, PageServer, page_dir  # noqa: E402

LOG_HEADER = "frame,nowMs,order,row,background,foreground,progress,postPassChoice,clear"
LOADING_TIMEOUT = 240  # loading computes every texture and scene on the main thread of a software renderer


def picture(png):
    return Image.open(io.BytesIO(png)).convert("RGB")


def colour_count(image):
    return len(image.getcolors(maxcolors=1 << 24))


def changed_share(a, b):
    """The share of pixels that differ at all between two pictures of one size."""
    diff = ImageChops.difference(a, b).convert("L")
    histogram = diff.histogram()
    return 1.0 - histogram[0] / (a.width * a.height)


def share_within(a, b, tolerance):
    """The share of pixels whose every channel lies within `tolerance` of the other picture's."""
    diff = ImageChops.difference(a, b)
    worst = Image.eval(diff.getchannel(0), lambda v: v)
    for channel in (1, 2):
        worst = ImageChops.lighter(worst, diff.getchannel(channel))
    histogram = worst.histogram()
    return sum(histogram[: tolerance + 1]) / (a.width * a.height)


# Installed before Run: samples the loading screen on every animation frame until the show starts.
BAR_SAMPLER = """
window.barLengths = [];
const probe = document.createElement('canvas');
(function sample() {
  const c = document.getElementById('canvas');
  if (window.veskState === 'loading' && c && c.style.visibility === 'visible') {
    probe.width = c.width; probe.height = 6;
    const g = probe.getContext('2d');
    g.drawImage(c, 0, c.height / 2 - 3, c.width, 6, 0, 0, c.width, 6);
    const rows = g.getImageData(0, 0, c.width, 6).data;
    const corner = g.getImageData(c.width - 1, 0, 1, 1).data;
    let length = 0;
    for (let x = 0; x < c.width; x++) {
      let darkest = 255;
      for (let y = 0; y < 6; y++) darkest = Math.min(darkest, rows[4 * (y * c.width + x)]);
      if (darkest < 64) length = x + 1;
    }
    const screenWhite = corner[0] > 240 && corner[1] > 240 && corner[2] > 240;
    if (screenWhite && !window.barLengths.includes(length)) window.barLengths.push(length);
  }
  if (window.veskState !== 'show' && window.veskState !== 'ended') requestAnimationFrame(sample);
})();
"""


def severe(entries):
    return [e for e in entries if e.get("level") == "SEVERE"]


class PageCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(page_dir())

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def open(self, query=""):
        self.browser.driver.get(self.server.url(query))


class FormTest(PageCase):
    def test_the_choices_appear_as_the_dialog_offers_them_and_quit_ends(self):
        b = self.browser
        self.open()
        b.wait_state("dialog", 60)
        b.wait_for(lambda: b.js("return getComputedStyle(document.getElementById('setup')).display") != "none",
                   60, "the form")
        self.assertEqual(b.driver.title.strip(), "Vesk")
        radios = b.js("return [...document.querySelectorAll('input[name=resolution]')]"
                      ".map(r => [r.parentNode.textContent.trim(), r.checked]);")
        self.assertEqual(radios, [["1024x768", True], ["1280x1024", False], ["1080p", False]])
        self.assertEqual(b.js("return document.getElementById('fullscreen').parentNode.textContent.trim();"),
                         "Fullscreen")
        self.assertFalse(b.js("return document.getElementById('fullscreen').checked;"))
        b.driver.find_element("id", "quit").click()
        b.wait_state("ended", 10)
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "ended")
        self.assertFalse(b.js("return !!document.getElementById('canvas');"), "Quit leaves no canvas")
        self.assertTrue(b.js("return document.getElementById('again').hidden;"))
        self.assertEqual(severe(b.take_console()), [])

    def test_a_run_size_that_is_not_offered_is_refused_on_the_page(self):
        b = self.browser
        self.open("?run=800x600")
        b.wait_state("ended", 30)
        self.assertIn("1024x768", b.js("return document.getElementById('line').textContent;"))


class NoWebGLTest(PageCase):
    def setUp(self):
        self.browser = Browser(extra_flags=["--disable-webgl", "--disable-3d-apis"])
        self.addCleanup(self.browser.close)

    def test_a_page_without_webgl_says_so_in_the_native_words(self):
        b = self.browser
        self.open("?run=1024x768")
        b.wait_state("ended", 60)
        self.assertIn("the OpenGL context could not be created", b.js("return document.getElementById('line').textContent;"))


class ShowTest(PageCase):
    def test_run_shows_the_loading_bar_filling_then_a_moving_picture_with_sound_until_escape(self):
        b = self.browser
        self.open("?seed=1234")
        b.wait_state("dialog", 60)
        b.wait_for(lambda: b.js("return getComputedStyle(document.getElementById('setup')).display") != "none",
                   60, "the form")
        # The loading bar, seen filling: every animation frame while loading, the bar's length along the
        # middle rows of the canvas (black on white), read through a small 2D copy of those rows.
        b.js(BAR_SAMPLER)
        b.driver.find_element("id", "run").click()
        b.wait_state("show", LOADING_TIMEOUT)
        lengths = set(b.js("return window.barLengths;"))
        self.assertGreaterEqual(len(lengths), 3, f"bar lengths seen while loading: {sorted(lengths)}")
        self.assertLess(min(lengths), 512, f"a bar less than half full: {sorted(lengths)}")
        self.assertGreaterEqual(max(lengths), 1000, f"a full bar: {sorted(lengths)}")
        self.assertEqual(b.js("return [document.getElementById('canvas').width, "
                              "document.getElementById('canvas').height];"), [1024, 768])

        # A moving picture.
        time.sleep(1.0)
        first = picture(b.canvas_png())
        heard_first = b.js("return window.veskAudio && window.veskAudio.heard;")
        log_first = len(b.js("return window.veskLog;"))
        time.sleep(3.0)
        second = picture(b.canvas_png())
        self.assertGreater(colour_count(second), 16)
        self.assertGreaterEqual(changed_share(first, second), 0.02)

        # The sound runs and the heard position moves on with time.
        self.assertEqual(b.js("return window.veskAudio.context.state;"), "running")
        heard_second = b.js("return window.veskAudio.heard;")
        self.assertGreater(heard_second - heard_first, 44100 * 2, "frames heard over 3 s")
        log = b.js("return window.veskLog;")
        self.assertEqual(log[0], LOG_HEADER)
        self.assertGreater(len(log), log_first)
        positions = {tuple(line.split(",")[2:4]) for line in log[1:]}
        self.assertGreater(len(positions), 3, "song positions seen by the director")

        # Escape ends the show; Run again starts a new run without a reload.
        b.driver.find_element("tag name", "body").send_keys("\ue00c")
        b.wait_state("ended", 20)
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "The show has ended.")
        b.wait_for(lambda: b.js("return window.veskAudio.context.state === 'closed';"), 10, "the sound closed")
        b.js("window.veskMarker = 1;")
        b.driver.find_element("id", "again").click()
        b.wait_state("show", LOADING_TIMEOUT)
        self.assertEqual(b.js("return window.veskMarker;"), 1, "the page was not reloaded")
        b.wait_for(lambda: len(b.js("return window.veskLog;")) > 5, 30, "frames of the new run")

        self.assertEqual(severe(b.take_console()), [], "console errors during the run")


    def test_the_arrangements_end_ends_the_run_quietly(self):
        # A real-time run to its end: the player ends the run from inside a frame (the finale, order 0,
        # is the last thing heard), and the page says so without a console error.
        b = self.browser
        self.open("?seed=1&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_state("ended", 900)
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "The show has ended.")
        self.assertFalse(b.js("return document.getElementById('again').hidden;"))
        log = b.js("return window.veskLog;")
        self.assertEqual(log[-1].split(",")[2], "0", f"the last frame's order: {log[-1]}")
        self.assertEqual(severe(b.take_console()), [])


def native_capture(seed, fps, seconds, out=None, size=None):
    """vesk-capture's log lines for the seed (its frames in `out`)."""
    work = os.environ["VESK_WORK_DIR"]
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, f"native_{seed}_{fps}.csv")
    out = out or os.path.join(work, f"frames_{seed}_{fps}")
    command = [os.environ["VESK_CAPTURE"], "--seed", str(seed), "--fps", str(fps), "--log", log, "--out", out]
    if seconds is not None:
        command += ["--seconds", str(seconds)]
    if size is not None:
        command += ["--size", size]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    with open(log) as f:
        return f.read().splitlines()


def order_sequence(log):
    """The order entries a capture log shows, each change once."""
    orders = []
    for line in log[1:]:
        order = int(line.split(",")[2])
        if not orders or orders[-1] != order:
            orders.append(order)
    return orders


class ArrangementTest(PageCase):
    def test_the_live_show_plays_the_arrangement_vesk_capture_records_for_its_seed(self):
        # The mixer reports every order it starts (window.veskOrders), whatever the frame rate, so
        # the live page's arrangement can be held against vesk-capture's over its first 20 s.
        seed = 1765000123
        native = order_sequence(native_capture(seed, 60, 20, size="64x48"))
        self.assertGreater(len(native), 5)
        b = self.browser
        self.open(f"?seed={seed}&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: len(b.js("return window.veskOrders;")) >= len(native), 120,
                   f"{len(native)} orders mixed")
        page = b.js("return window.veskOrders;")
        print(f"orders over 20 s: vesk-capture {native}, page {page[:len(native)]}", file=sys.stderr)
        self.assertEqual(page[: len(native)], native)


class CaptureTest(PageCase):
    def native_capture(self, seed, fps, seconds, out=None):
        return native_capture(seed, fps, seconds, out)

    def page_capture(self, seed, fps, frames, timeout):
        b = self.browser
        self.open(f"?seed={seed}&capture={fps}&frames={frames}")
        b.wait_state("ended", timeout)
        self.assertEqual(severe(b.take_console()), [])
        return b.js("return window.veskLog;")

    def test_capture_to_the_natural_end_logs_what_vesk_capture_logs(self):
        seed, fps = 77, 2
        native = self.native_capture(seed, fps, None)
        page = self.page_capture(seed, fps, 1000000, 1200)
        self.assertEqual(page[0], LOG_HEADER)
        self.assertEqual(len(page), len(native), "frames until the arrangement's end")
        for number, (a, b) in enumerate(zip(page, native)):
            self.assertEqual(a, b, f"log line {number}")

    def test_a_captured_frame_looks_like_the_native_frame(self):
        seed, fps, frames = 5, 30, 150
        out = os.path.join(os.environ["VESK_WORK_DIR"], "frames_5")
        native = self.native_capture(seed, fps, frames / fps, out)
        page = self.page_capture(seed, fps, frames, 600)
        self.assertEqual(page, native[: frames + 1])
        web = picture(self.browser.canvas_png())
        reference = Image.open(os.path.join(out, f"frame_{frames - 1:06d}.png")).convert("RGB")
        self.assertEqual(web.size, reference.size)
        share = share_within(web, reference, 24)
        print(f"captured frame {frames - 1}: {share:.1%} of pixels within 24 levels of the native PNG", file=sys.stderr)
        self.assertGreaterEqual(share, 0.5)


class YieldPathTest(PageCase):
    """Every path on which the program yields to the browser (the choices, the loading bar's frames,
    the show's frames with the mixing fiber, Run again, Quit, the capture mode), run on the page built
    with emscripten's assertions: there a yield that unwinds through a function the build lists as
    never yielding traps at once, instead of running on with a broken stack as the release page would."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(page_dir("VESK_WEB_PAGE_CHECKED"))

    def untrapped(self):
        # A trap in a frame's callback is an uncaught error on the console; one under the program's
        # own calls stops the page with a line that says so.
        line = self.browser.js("return document.getElementById('line').textContent;")
        errors = severe(self.browser.take_console())
        if "stopped" in line or errors:
            raise AssertionError(f"the page trapped: {line} {errors}")
        return True

    def assert_no_trap(self):
        b = self.browser
        line = b.js("return document.getElementById('line').textContent;")
        self.assertNotIn("stopped", line)
        self.assertEqual(severe(b.take_console()), [], "console errors")

    def test_the_presentation_escape_and_run_again_yield_safely(self):
        b = self.browser
        self.open("?seed=1234")
        b.wait_for(lambda: b.js("return getComputedStyle(document.getElementById('setup')).display") != "none",
                   60, "the form")
        b.driver.find_element("id", "run").click()
        for run in ("first", "again"):
            b.wait_state("show", LOADING_TIMEOUT)
            # Frames presented, and with them the mixing fiber run between frames.
            b.wait_for(lambda: self.untrapped() and len(b.js("return window.veskLog;")) > 20, 60, f"frames of the {run} run")
            b.driver.find_element("tag name", "body").send_keys("\ue00c")
            b.wait_state("ended", 20)
            self.assertEqual(b.js("return document.getElementById('line').textContent;"), "The show has ended.")
            self.assert_no_trap()
            if run == "first":
                b.driver.find_element("id", "again").click()

    def test_quit_and_the_capture_mode_yield_safely(self):
        b = self.browser
        self.open()
        b.wait_for(lambda: b.js("return getComputedStyle(document.getElementById('setup')).display") != "none",
                   60, "the form")
        b.driver.find_element("id", "quit").click()
        b.wait_state("ended", 20)
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "ended")
        self.assert_no_trap()

        self.open("?seed=5&capture=30&frames=12")
        b.wait_state("ended", LOADING_TIMEOUT)
        self.assertEqual(len(b.js("return window.veskLog;")), 13)
        self.assert_no_trap()


if __name__ == "__main__":
    unittest.main()
