"""A small DevTools-protocol client for the browser tests: starts headless Chromium with the
protocol on a pipe (no port, no network), opens one page and lets a test read it, type keys and
click, and collect what the page wrote to its console.

Only the standard library: the protocol's messages are JSON texts ended by a NUL byte on the pipe
pair that --remote-debugging-pipe gives (the browser reads fd 3 and writes fd 4).
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from patience import Deadline, Timer, poll, scaled  # noqa: E402


class BrowserError(Exception):
    pass


def find_chromium():
    """The browser: $TELVA_CHROMIUM, else chromium (or a Chrome) found on PATH."""
    named = os.environ.get("TELVA_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("no Chromium on PATH (set TELVA_CHROMIUM to the browser's path)")


def _high_fd(fd):
    """The same pipe end on a descriptor above 4, so that moving it to 3 or 4 cannot clash."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


# Key names as KeyboardEvent.key gives them, with the code and Windows key code the browser
# expects for each.
_NAMED_KEYS = {
    "Enter": ("Enter", 13, "\r"),
    "Escape": ("Escape", 27, ""),
    "Tab": ("Tab", 9, ""),
    "Backspace": ("Backspace", 8, ""),
    "ArrowUp": ("ArrowUp", 38, ""),
    "ArrowDown": ("ArrowDown", 40, ""),
    "ArrowLeft": ("ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", 39, ""),
    "End": ("End", 35, ""),
    "Home": ("Home", 36, ""),
    "PageUp": ("PageUp", 33, ""),
    "PageDown": ("PageDown", 34, ""),
    "Insert": ("Insert", 45, ""),
    "Delete": ("Delete", 46, ""),
    "F1": ("F1", 112, ""),
    "F2": ("F2", 113, ""),
}

_MODIFIERS = {"alt": 1, "ctrl": 2, "meta": 4, "shift": 8}


class Page:
    def __init__(self, url, width=1000, height=640, phone=False):
        self.chromium = find_chromium()
        self.profile = tempfile.mkdtemp(prefix="telva-chromium-")
        to_browser_r, to_browser_w = (_high_fd(fd) for fd in os.pipe())
        from_browser_r, from_browser_w = (_high_fd(fd) for fd in os.pipe())
        args = [self.chromium, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", "--remote-debugging-pipe",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                "about:blank"]
        # Chromium's sandbox refuses to start as root; a normal user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes_to_3_and_4():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log, preexec_fn=pipes_to_3_and_4,
                                        close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = to_browser_w
        self.inp = from_browser_r
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.console = []  # (level, text) of every console message, error and exception
        self.session = None
        try:
            target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            self.session = self.call("Target.attachToTarget",
                                     {"targetId": target, "flatten": True})["sessionId"]
            for domain in ("Runtime", "Log", "Page", "Performance"):
                self.call(domain + ".enable")
            self.phone = phone
            self.resize(width, height)
            if phone:
                # A phone's screen: touch events for taps, and no mouse.
                self.call("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                 "maxTouchPoints": 5})
                self.call("Emulation.setEmitTouchEventsForMouse", {"enabled": True,
                                                                   "configuration": "mobile"})
            self.call("Page.navigate", {"url": url})
        except Exception:
            self.close()
            raise

    # ---- the protocol -------------------------------------------------------------------
    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if deadline.passed():
                raise BrowserError("the browser did not answer in time")
            ready, _, _ = select.select([self.inp], [], [], deadline.left())
            if not ready:
                continue
            chunk = os.read(self.inp, 1 << 20)
            if not chunk:
                raise BrowserError("the browser went away; its log: " + self._log_tail())
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def _note_event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.console.append(("exception", text))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], entry.get("text", "")))
        self.events.append(message)

    def call(self, method, params=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and method.split(".")[0] not in ("Target", "Browser", "SystemInfo"):
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.out, data):]
        deadline = Deadline(timeout)
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self._note_event(reply)

    def pump(self, seconds=0.0):
        """Reads the events that came meanwhile (console messages), for `seconds` at most."""
        timer = Timer(seconds)
        while True:
            ready, _, _ = select.select([self.inp], [], [], timer.left())
            if not ready:
                return
            chunk = os.read(self.inp, 1 << 20)
            if not chunk:
                return
            self.buffer += chunk
            while b"\0" in self.buffer:
                text, self.buffer = self.buffer.split(b"\0", 1)
                message = json.loads(text)
                if "method" in message:
                    self._note_event(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise BrowserError("page script failed: %s: %s" % (
                expression, result["exceptionDetails"].get("exception", {}).get("description")))
        return result["result"].get("value")

    # ---- input --------------------------------------------------------------------------
    def key(self, name, **modifiers):
        """Types one key: a KeyboardEvent.key name ("ArrowRight", "Enter") or one character."""
        flags = sum(_MODIFIERS[m] for m, on in modifiers.items() if on)
        if name in _NAMED_KEYS:
            code, vk, text = _NAMED_KEYS[name]
        elif len(name) == 1:
            upper = name.upper()
            code = "Key" + upper if upper.isalpha() else ("Digit" + name if name.isdigit() else "")
            vk = ord(upper) if upper.isalnum() else ord(name)
            text = "" if flags & (_MODIFIERS["ctrl"] | _MODIFIERS["alt"] | _MODIFIERS["meta"]) \
                else name
        else:
            raise BrowserError("no such key in the test client: " + name)
        down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk, "modifiers": flags}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": name, "code": code,
                                             "windowsVirtualKeyCode": vk,
                                             "nativeVirtualKeyCode": vk, "modifiers": flags})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left", "clickCount": 1})

    def tap(self, x, y):
        """A finger's tap at (x, y) in CSS pixels: down and up again at once."""
        point = [{"x": x, "y": y, "radiusX": 6, "radiusY": 6, "force": 1, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    # ---- the page -----------------------------------------------------------------------
    def metrics(self):
        return {m["name"]: m["value"] for m in self.call("Performance.getMetrics")["metrics"]}

    def screenshot(self, path, scale=1.0):
        """The window as a PNG; `scale` shrinks it (a phone's three device pixels to two)."""
        params = {"format": "png"}
        if scale != 1.0:
            width, height = self.evaluate("[innerWidth, innerHeight]")
            params["clip"] = {"x": 0, "y": 0, "width": width, "height": height, "scale": scale}
        data = self.call("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def resize(self, width, height):
        """The window's size; a phone's at three device pixels a CSS pixel."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 3 if self.phone else 1,
                   "mobile": self.phone,
                   "screenOrientation": {"type": "portraitPrimary" if height >= width
                                         else "landscapePrimary",
                                         "angle": 0 if height >= width else 90}})

    def _log_tail(self):
        try:
            self.log.flush()
            with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
                return f.read()[-2000:].decode(errors="replace")
        except OSError:
            return "(none)"

    def close(self):
        try:
            if self.process.poll() is None:
                try:
                    self.call("Browser.close", timeout=5)
                except Exception:
                    pass
                try:
                    self.process.wait(timeout=scaled(10))
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        finally:
            for fd in (self.out, self.inp):
                try:
                    os.close(fd)
                except OSError:
                    pass
            self.log.close()
            # The browser's helper processes can still be writing their last files just after it
            # has exited: try again for a moment rather than leave the profile behind.
            poll(3, lambda: (shutil.rmtree(self.profile, ignore_errors=True),
                             not os.path.exists(self.profile))[1], step=0.1)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
