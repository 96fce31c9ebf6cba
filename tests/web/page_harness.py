"""The web page in real headless Chromium: a local server for build-web/page and a selenium driver."""
import base64
import functools
import http.server
import io
import os
import shutil
import socketserver
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageServer:
    """Serves `directory` on 127.0.0.1 at a free port for as long as the object lives."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Headless Chromium with a fresh profile, its console kept."""

    def __init__(self, width=1280, height=1000, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="vesk-chromium-")
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + list(extra_flags):
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--window-size={width},{height}")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.console = []

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js("return window.veskState;")

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"timed out after {timeout} s waiting for {what} (state {self.state()!r})")

    def wait_state(self, state, timeout):
        self.wait_for(lambda: self.state() == state, timeout, f"state {state!r}")

    def canvas_png(self):
        """The canvas's picture as PNG bytes (the context keeps its drawing buffer)."""
        data = self.js("const c = document.getElementById('canvas'); return c ? c.toDataURL('image/png') : null;")
        assert data, "no canvas on the page"
        return base64.b64decode(data.split(",", 1)[1])

    def take_console(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def page_dir(variable="VESK_WEB_PAGE"):
    directory = os.environ.get(variable, "")
    if not os.path.isfile(os.path.join(directory, "index.html")):
        raise SystemExit(f"no page in {directory!r}: build it with tools/web.sh build")
    return directory


def heard_lags(page_log, native_log, until_ms):
    """For each of the page's logged frames up to `until_ms` of its frame clock: how far (ms) the
    song position it heard lies behind (positive) or ahead (negative) of where a native capture log
    of the same seed hears it. Positions the capture never logs are returned apart."""
    times = {}
    for line in native_log[1:]:
        fields = line.split(",")
        times.setdefault((fields[2], fields[3]), []).append(int(fields[1]))
    lags, unknown = [], []
    for line in page_log[1:]:
        fields = line.split(",")
        now = int(fields[1])
        if now > until_ms:
            break
        seen = times.get((fields[2], fields[3]))
        if not seen:
            unknown.append(line)
            continue
        # The stretch over which the capture hears that position, nearest the page's time.
        nearest = min(seen, key=lambda t: abs(t - now))
        stretch = [t for t in seen if abs(t - nearest) < 2000]
        start, end = min(stretch), max(stretch)
        lags.append(now - end if now > end else (now - start if now < start else 0))
    return lags, unknown

