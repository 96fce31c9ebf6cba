"""The web page end to end in headless Chromium: its form, the loading bar, the moving picture, the
sound, the end and Run again, the console, and the capture mode against the native vesk-capture.

Environment: VESK_WEB_PAGE (build-web/page), VESK_WEB_PAGE_CHECKED (the same page built with
emscripten's assertions), VESK_CAPTURE (the native build's vesk-capture) and VESK_WORK_DIR (a folder
for the native capture's files)."""
import base64
import io
import os
import struct
import subprocess
import sys
import time
import unittest
import wave

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(__file__))
from page_harness import Browser, PageServer, heard_lags, page_dir  # noqa: E402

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


def readme_warning():
    """The README's flashing warning as plain words (its markdown emphasis and code marks dropped)."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")) as f:
        text = f.read()
    start = text.index("**Warning: the show flashes.**")
    paragraph = text[start: text.index("\n\n", start)]
    return " ".join(paragraph.replace("**", "").replace("`", "").split())


def shown(browser, element_id):
    return browser.js(f"const e = document.getElementById('{element_id}'); "
                      "return !!e && !e.closest('[hidden]') && e.getClientRects().length > 0;")


class TitleTest(PageCase):
    def test_the_title_page_names_the_show_warns_in_the_readmes_words_and_ignores_enter_and_escape(self):
        b = self.browser
        self.open()
        b.wait_for(lambda: shown(b, "setup"), 60, "the form")
        self.assertEqual(b.js("return document.querySelector('#title h1').textContent;"), "VESK")
        self.assertTrue(shown(b, "about"))
        warning = b.js("return document.getElementById('warning').textContent;")
        self.assertEqual(" ".join(warning.split()), readme_warning())
        # The warning stands before the choices.
        self.assertLess(b.js("return document.getElementById('warning').getBoundingClientRect().top;"),
                        b.js("return document.getElementById('setup').getBoundingClientRect().top;"))
        # Enter and Escape do nothing here, as in the dialog, wherever the focus is.
        for focus in ("run", "quit"):
            b.js(f"document.getElementById('{focus}').focus();")
            b.driver.switch_to.active_element.send_keys("\ue007")  # Enter
            b.driver.switch_to.active_element.send_keys("\ue00c")  # Escape
        time.sleep(0.5)
        self.assertEqual(b.state(), "dialog")
        self.assertTrue(shown(b, "setup"))
        self.assertEqual(severe(b.take_console()), [])

    def test_with_reduced_motion_the_warning_comes_first(self):
        b = Browser(extra_flags=["--force-prefers-reduced-motion"])
        self.addCleanup(b.close)
        b.driver.get(self.server.url())
        b.wait_for(lambda: shown(b, "setup"), 60, "the form")
        self.assertTrue(b.js("return matchMedia('(prefers-reduced-motion: reduce)').matches;"))
        self.assertTrue(b.js("return document.getElementById('gentle').checked;"), "Gentle ticked by default")
        self.assertLess(b.js("return document.getElementById('warning').getBoundingClientRect().top;"),
                        b.js("return document.querySelector('#title h1').getBoundingClientRect().top;"))

    def test_a_run_link_shows_the_warning_while_it_loads_and_f_switches_full_screen_during_the_show(self):
        b = self.browser
        self.open("?seed=1234&run=1024x768")
        b.wait_state("loading", 60)
        self.assertTrue(shown(b, "warning"), "the warning while a run= link loads")
        self.assertFalse(shown(b, "setup"), "no choices for a run= link")
        b.wait_state("show", LOADING_TIMEOUT)
        self.assertFalse(shown(b, "warning"), "the warning gone once the show runs")
        self.assertTrue(shown(b, "full"))

        # The hint shows for five seconds from full screen's start, which a busy machine's next steps
        # can outlast. The page's own listener runs first, so this one sees the hint as it left it.
        b.js("window.hintAtFullScreen = null;"
             "document.addEventListener('fullscreenchange', () => {"
             "  const e = document.getElementById('hint');"
             "  if (document.fullscreenElement && window.hintAtFullScreen === null)"
             "    window.hintAtFullScreen = !e.closest('[hidden]') && e.getClientRects().length > 0;"
             "});")
        body = b.driver.find_element("tag name", "body")
        body.send_keys("f")
        b.wait_for(lambda: b.js("return document.fullscreenElement && document.fullscreenElement.id;") == "screen",
                   10, "full screen")
        # Full screen holds the picture and the status line with its buttons; the cursor hides.
        self.assertTrue(b.js("const s = document.getElementById('screen'); return s.contains(document.getElementById('canvas')) "
                             "&& s.contains(document.getElementById('line')) && s.contains(document.getElementById('full'));"))
        self.assertEqual(b.js("return getComputedStyle(document.getElementById('screen')).cursor;"), "none")
        self.assertTrue(b.js("return window.hintAtFullScreen;"), "the page says the browser takes the first Escape")
        b.wait_for(lambda: not shown(b, "hint"), 15, "the hint gone after its five seconds")
        self.assertEqual(b.js("return document.getElementById('full').textContent;"), "Leave full screen")
        body.send_keys("f")
        b.wait_for(lambda: b.js("return document.fullscreenElement === null;"), 10, "full screen left")
        # Other keys do nothing; Escape ends the show.
        body.send_keys("x")
        time.sleep(0.5)
        self.assertEqual(b.state(), "show")
        b.driver.find_element("id", "full").click()
        b.wait_for(lambda: b.js("return !!document.fullscreenElement;"), 10, "full screen by the button")
        b.js("document.exitFullscreen();")
        b.wait_for(lambda: b.js("return document.fullscreenElement === null;"), 10, "full screen left")
        body.send_keys("\ue00c")
        b.wait_state("ended", 20)
        self.assertFalse(shown(b, "full"))
        self.assertEqual(severe(b.take_console()), [])


class GentleTest(PageCase):
    def test_the_gentle_box_sits_below_the_choices_and_a_gentle_run_shows(self):
        b = self.browser
        self.open()
        b.wait_for(lambda: shown(b, "setup"), 60, "the form")
        self.assertEqual(b.js("return document.getElementById('gentle').parentNode.textContent.trim();"), "Gentle")
        self.assertFalse(b.js("return document.getElementById('gentle').checked;"), "off by default")
        lowest = b.js("return Math.max(...[...document.querySelectorAll('#setup fieldset, #setup .side')]"
                      ".map(e => e.getBoundingClientRect().bottom));")
        self.assertGreaterEqual(b.js("return document.getElementById('gentle').getBoundingClientRect().top;"), lowest)

        self.open("?seed=3&gentle=1")
        b.wait_for(lambda: shown(b, "setup"), 60, "the form")
        self.assertTrue(b.js("return document.getElementById('gentle').checked;"), "&gentle=1 ticks it")
        b.driver.find_element("id", "run").click()
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: len(b.js("return window.veskLog;")) > 10, 60, "frames of the gentle show")
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "")
        self.assertEqual(severe(b.take_console()), [])


class RecoveryTest(PageCase):
    def test_a_lost_webgl_context_ends_the_run_with_a_line_and_stops_the_sound(self):
        b = self.browser
        self.open("?seed=1234&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: len(b.js("return window.veskLog;")) > 5, 60, "frames of the show")
        b.js("document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext();")
        b.wait_state("ended", 30)
        line = b.js("return document.getElementById('line').textContent;")
        self.assertIn("WebGL context", line)
        self.assertTrue(shown(b, "again"), "Run again offered")
        b.wait_for(lambda: b.js("return window.veskAudio.context.state === 'closed';"), 10, "the sound stopped")
        frames = len(b.js("return window.veskLog;"))
        time.sleep(2.0)
        self.assertEqual(len(b.js("return window.veskLog;")), frames, "frames drawn into a dead canvas")
        b.driver.find_element("id", "again").click()
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: len(b.js("return window.veskLog;")) > 5, 60, "frames of the new run")


class NoWebAssemblyTest(PageCase):
    def test_a_page_without_webassembly_says_so_in_one_line(self):
        # A browser without WebAssembly, as far as the page can tell: the global is gone before any
        # of its scripts runs (Chromium's own switch for it is not honoured by the browser).
        b = self.browser
        b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
        self.open()
        b.wait_state("ended", 30)
        self.assertEqual(b.js("return document.getElementById('line').textContent;"),
                         "vesk: this browser cannot run the show: it has no WebAssembly.")


# Fetches the page's last recording (a Blob) as base64, through the page's script.
RECORDING = """
const done = arguments[arguments.length - 1];
const reader = new FileReader();
reader.onload = () => done(reader.result.split(',', 2)[1]);
reader.readAsDataURL(window.veskRecording);
"""


class RecordTest(PageCase):
    def test_record_keeps_five_seconds_of_picture_and_sound_as_webm(self):
        b = self.browser
        self.open("?seed=1234&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: shown(b, "record"), 30, "the Record button")
        b.driver.find_element("id", "record").click()
        time.sleep(5.0)
        b.driver.find_element("id", "record").click()
        b.wait_for(lambda: b.js("return !!window.veskRecording;"), 30, "the recording")
        self.assertTrue(shown(b, "save"), "the recording offered")
        self.assertTrue(b.js("return document.getElementById('save').download.endsWith('.webm');"))
        b.driver.set_script_timeout(60)
        data = base64.b64decode(b.driver.execute_async_script(RECORDING))
        path = os.path.join(os.environ["VESK_WORK_DIR"], "recording.webm")
        os.makedirs(os.environ["VESK_WORK_DIR"], exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        # A recorded WebM states no duration: each track's length is its last packet's timestamp.
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "packet=stream_index,pts_time",
                                "-show_entries", "stream=index,codec_type", "-of", "csv=p=0", path],
                               check=True, capture_output=True, text=True, timeout=120).stdout.split()
        kinds = {}
        last = {}
        for row in probe:
            fields = row.split(",")
            if len(fields) == 2 and fields[1] in ("video", "audio"):
                kinds[fields[0]] = fields[1]
            elif len(fields) == 2 and fields[1] not in ("", "N/A"):
                last[fields[0]] = max(last.get(fields[0], 0.0), float(fields[1]))
        lengths = {kinds[i]: round(last.get(i, 0.0), 2) for i in kinds}
        # The page's own count of how long it recorded: a busy machine may take the second click late.
        seconds = b.js("return window.veskRecordingSeconds;")
        print(f"recording: {len(data)} bytes over {seconds:.2f} s, track lengths {lengths}", file=sys.stderr)
        self.assertGreaterEqual(seconds, 4.9)
        self.assertEqual(sorted(kinds.values()), ["audio", "video"])
        # The sound never waits for frames: its track lasts as long as the recording.
        self.assertAlmostEqual(lengths["audio"], seconds, delta=1.5)
        # The picture's track ends at the last frame the page drew. A busy machine can draw none
        # for seconds while the late second click waits (3.2 s seen, with no gap over 0.8 s before
        # it), so the picture is held to the five seconds asked for, not to the late stop.
        self.assertLessEqual(lengths["video"], seconds + 1.5)
        self.assertGreaterEqual(lengths["video"], min(seconds, 5.0) - 1.5)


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
        # The show has moments of one flat colour (seed 1234 is flat dark red from 9.9 to 10.1 s, and a busy
        # machine may be anywhere in its first ten seconds here), so a flat picture is taken again
        # a little later; a canvas that stays flat still fails.
        second = picture(b.canvas_png())
        for _ in range(8):
            if colour_count(second) > 16:
                break
            time.sleep(0.25)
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


    def test_the_arrangements_end_ends_the_run_quietly_even_without_frames(self):
        # A real-time run to its end. Once the finale (order 0 again) is heard the frames are held
        # back, as in a hidden tab: the sound plays on, and the player still ends the run at the
        # arrangement's end, from the sound's side; the page says so without a console error.
        b = self.browser
        self.open("?seed=1")
        b.wait_for(lambda: shown(b, "setup"), 60, "the form")
        b.js(FRAME_HOLDER)
        b.driver.find_element("id", "run").click()
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: b.js("const o = window.veskOrders; return o.length > 2 && o[o.length - 1] === 0;"),
                   900, "the finale")
        b.js("window.holdFrames();")
        time.sleep(0.5)  # a frame already on its way may still be presented
        frames = len(b.js("return window.veskLog;"))
        b.wait_state("ended", 300)
        self.assertEqual(len(b.js("return window.veskLog;")), frames, "frames presented while held back")
        self.assertEqual(b.js("return document.getElementById('line').textContent;"), "The show has ended.")
        self.assertFalse(b.js("return document.getElementById('again').hidden;"))
        self.assertEqual(severe(b.take_console()), [])


def native_capture(seed, fps, seconds, out=None, size=None, gentle=False):
    """vesk-capture's log lines for the seed (its frames in `out`; through the gentle pass with `gentle`)."""
    work = os.environ["VESK_WORK_DIR"]
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, f"native_{seed}_{fps}.csv")
    out = out or os.path.join(work, f"frames_{seed}_{fps}")
    command = [os.environ["VESK_CAPTURE"], "--seed", str(seed), "--fps", str(fps), "--log", log, "--out", out]
    if seconds is not None:
        command += ["--seconds", str(seconds)]
    if size is not None:
        command += ["--size", size]
    if gentle:
        command.append("--gentle")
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


RATE = 44100

# Installed before Run: holds the browser's animation frames back from `window.holdFrames()` until
# `window.releaseFrames()`, the way a hidden tab or a stalled page withholds them.
FRAME_HOLDER = """
const realFrame = window.requestAnimationFrame.bind(window);
let held = null;
window.requestAnimationFrame = (callback) => {
  if (held) { held.push(callback); return 0; }
  return realFrame(callback);
};
window.holdFrames = () => { held = []; };
window.releaseFrames = () => { const waiting = held; held = null; waiting.forEach((c) => realFrame(c)); };
"""

# The frames handed to the sound output so far, as base64 of interleaved 16-bit little-endian samples.
TAPPED = """
const chunks = window.veskSoundTap;
let total = 0;
for (const c of chunks) total += c.length;
const all = new Int16Array(total);
let at = 0;
for (const c of chunks) { all.set(c, at); at += c.length; }
const bytes = new Uint8Array(all.buffer);
let text = '';
for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
return btoa(text);
"""


def tapped_frames(browser):
    return browser.js("let n = 0; for (const c of window.veskSoundTap) n += c.length; return n / 2;")


def samples(data):
    return struct.unpack(f"<{len(data) // 2}h", data)


def reference_song(seed):
    """xmrender's render of the show's arrangement for the seed, as interleaved samples."""
    path = os.path.join(os.environ["VESK_WORK_DIR"], f"song_{seed}.wav")
    os.makedirs(os.environ["VESK_WORK_DIR"], exist_ok=True)
    subprocess.run([os.environ["VESK_XMRENDER"], "--show", "--seed", str(seed), os.environ["VESK_SONG"], path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    with wave.open(path) as w:
        assert (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (RATE, 2, 2)
        return samples(w.readframes(w.getnframes()))


class SoundTest(PageCase):
    def test_the_sound_handed_over_is_the_song_whatever_the_frames_do(self):
        # The page's frames are held back for 3 s in the middle of its first 20 s. The sound handed to
        # Web Audio over those 20 s is still the song as xmrender renders the seed, sample for sample:
        # no stretch repeated from the looping buffer, no hole, and the same pitches as the native
        # build's (the music's pow and sin results do not depend on the C library).
        seed, seconds = 1765000123, 20
        reference = reference_song(seed)
        b = self.browser
        self.open(f"?seed={seed}")
        b.wait_for(lambda: b.js("return getComputedStyle(document.getElementById('setup')).display") != "none",
                   60, "the form")
        b.js(FRAME_HOLDER + "window.veskSoundTap = [];")
        b.driver.find_element("id", "run").click()
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: len(b.js("return window.veskLog;")) > 10, 60, "frames of the show")
        b.js("window.holdFrames();")
        time.sleep(0.5)  # a frame already on its way may still be presented
        frames_held, tapped_held = len(b.js("return window.veskLog;")), tapped_frames(b)
        time.sleep(3.0)
        frames_after, tapped_after = len(b.js("return window.veskLog;")), tapped_frames(b)
        b.js("window.releaseFrames();")
        print(f"frames held back 3 s: {frames_after - frames_held} frames logged, "
              f"{(tapped_after - tapped_held) / RATE:.2f} s of sound handed over", file=sys.stderr)
        self.assertEqual(frames_after, frames_held, "the frames were not held back")
        self.assertGreater(tapped_after - tapped_held, 2.5 * RATE, "sound handed over while no frame came")

        b.wait_for(lambda: tapped_frames(b) >= seconds * RATE, 120, f"{seconds} s of sound handed over")
        page = samples(base64.b64decode(b.js(TAPPED)))[: 2 * seconds * RATE]
        self.assertEqual(len(page), 2 * seconds * RATE)
        differing = next((i for i, (a, r) in enumerate(zip(page, reference)) if a != r), None)
        if differing is not None:
            frame = differing // 2
            self.fail(f"the page's sound leaves the render at frame {frame} ({frame / RATE:.3f} s): "
                      f"{page[2 * frame: 2 * frame + 8]} against {reference[2 * frame: 2 * frame + 8]}")
        self.assertEqual(severe(b.take_console()), [])

    def test_the_heard_position_starts_with_the_frame_clock(self):
        # The first 10 s of frames: each logs its frame clock and the song position heard then. That
        # position is where vesk-capture's timeline has it at the same time, within 50 ms (the output
        # latency taken off), not most of a second behind.
        seed = 1765000123
        native = native_capture(seed, 60, 12, size="64x48")
        b = self.browser
        self.open(f"?seed={seed}&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        b.wait_for(lambda: b.js("const l = window.veskLog; return l.length > 1 && "
                                "Number(l[l.length - 1].split(',')[1]) > 10000;"), 120, "10 s of frames")
        lags, unknown = heard_lags(b.js("return window.veskLog;"), native, 10000)
        self.assertEqual(unknown, [], "positions vesk-capture never logs")
        print(f"lags in frame order (ms): {lags}", file=sys.stderr)
        lags.sort()
        median = lags[len(lags) // 2]
        print(f"heard position against the frame clock over {len(lags)} frames: median {median} ms, "
              f"from {lags[0]} to {lags[-1]} ms", file=sys.stderr)
        self.assertLessEqual(abs(median), 50)
        self.assertEqual(b.js("return window.veskAudio.kind;"), "worklet")
        console = b.take_console()
        self.assertEqual([e for e in console if "ScriptProcessor" in e.get("message", "")], [],
                         "the deprecated ScriptProcessor in a secure context")

    def test_outside_a_secure_context_the_sound_goes_through_a_script_processor(self):
        # Plain HTTP from a host that is not this machine's: no audioWorklet, so the page plays through
        # a ScriptProcessor fed the same way, and says so.
        b = Browser(extra_flags=["--host-resolver-rules=MAP vesk.example 127.0.0.1"])
        self.addCleanup(b.close)
        b.driver.get(f"http://vesk.example:{self.server.port}/index.html?seed=1234&run=1024x768")
        b.wait_state("show", LOADING_TIMEOUT)
        self.assertFalse(b.js("return window.isSecureContext;"))
        heard = b.js("return window.veskAudio.heard;")
        time.sleep(3.0)
        self.assertEqual(b.js("return window.veskAudio.kind;"), "script")
        self.assertGreater(b.js("return window.veskAudio.heard;") - heard, 2 * RATE, "frames heard over 3 s")
        self.assertGreater(b.js("return window.veskAudio.callbacks;"), 0)
        self.assertIn("ScriptProcessor", b.js("return document.getElementById('line').textContent;"))


class CaptureTest(PageCase):
    def native_capture(self, seed, fps, seconds, out=None):
        return native_capture(seed, fps, seconds, out)

    def page_capture(self, seed, fps, frames, timeout, more=""):
        b = self.browser
        self.open(f"?seed={seed}&capture={fps}&frames={frames}{more}")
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


    def test_a_gentle_capture_looks_like_vesk_capture_gentle_not_like_the_default(self):
        # Seed 3 at 30 frames a second: the gentle pass starts holding cells about 5.3 s in, and by
        # frame 179 about a third of vesk-capture's gentle picture is more than 24 levels away from
        # its default one. The page decides its holds on its own pixels, so only a likeness is asked.
        seed, fps, frames = 3, 30, 180
        work = os.environ["VESK_WORK_DIR"]
        gentle_out, default_out = (os.path.join(work, f"frames_3_{kind}") for kind in ("gentle", "default"))
        native = native_capture(seed, fps, frames / fps, gentle_out, gentle=True)
        native_capture(seed, fps, frames / fps, default_out)
        page = self.page_capture(seed, fps, frames, 600, "&gentle=1")
        self.assertEqual(page, native[: frames + 1])
        web = picture(self.browser.canvas_png())
        name = f"frame_{frames - 1:06d}.png"
        like_gentle = share_within(web, Image.open(os.path.join(gentle_out, name)).convert("RGB"), 24)
        like_default = share_within(web, Image.open(os.path.join(default_out, name)).convert("RGB"), 24)
        print(f"gentle capture, frame {frames - 1}: {like_gentle:.1%} of pixels within 24 levels of vesk-capture "
              f"--gentle's, {like_default:.1%} of its default frame's", file=sys.stderr)
        self.assertGreaterEqual(like_gentle, 0.5)
        self.assertGreater(like_gentle, like_default + 0.1)


class YieldPathTest(PageCase):
    """Every path on which the program yields to the browser (the choices, the loading bar's frames,
    the show's frames with the mixer's polls beside them, Run again, Quit, the capture mode), run on the page built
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
            # Frames presented, and the mixer polled between them.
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
