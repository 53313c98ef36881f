#!/usr/bin/env python3
"""Figures of the web page in headless Chromium: the size of telva.html, the time from opening it
(from disk) to the title beside the time a minimal canvas page of the same size takes to show
its first picture, and the processor time of the page while the game waits for a key and while
it sits in a long pause.

    bench/web_bench.py TELVA_HTML [SECONDS_IDLE]

The minimal page is written beside nothing (a folder of its own in /tmp) for each run: as many
bytes as telva.html, all but a few hundred of them base64 in a script element that is never run
(as the page carries its WebAssembly), and a script that paints a grid of 80 x 25 characters on a
canvas once, as the title is painted. The two are opened in turn, so both meet the same load.
"""

import base64
import gzip
import os
import pathlib
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Page  # noqa: E402


SETTLE_SECONDS = 5
LOADS = 9
# Opening the page may take this many times as long as opening the minimal page.
OPEN_LIMIT = 1.5  # the limit the run fails past
OPEN_GOAL = 1.3
# The page's size: bytes as it is, and gzipped (-9) as a server sends it.
BYTES_GOAL, GZIPPED_GOAL = 380000, 135000

MINIMAL_HEAD = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>A canvas</title>
<style>html, body { margin: 0; height: 100%; background: #000; }</style></head>
<body><canvas id="screen"></canvas>
<script type="application/octet-stream">"""
MINIMAL_TAIL = """</script>
<script>
"use strict";
const canvas = document.getElementById("screen"), g = canvas.getContext("2d", { alpha: false });
canvas.width = 720;
canvas.height = 400;
g.fillStyle = "#000";
g.fillRect(0, 0, 720, 400);
g.font = "15px monospace";
g.textAlign = "center";
g.textBaseline = "middle";
g.fillStyle = "#aaa";
for (let row = 0; row < 25; ++row)
  for (let column = 0; column < 80; ++column) g.fillText("T", column * 9 + 4.5, row * 16 + 8);
const shown = performance.now();
window.telva = { firstPresentMs: () => shown };
</script></body></html>
"""


def wait(page, expression, seconds):
    deadline = time.monotonic() + seconds
    while not page.evaluate("typeof telva !== 'undefined' && (%s)" % expression):
        if time.monotonic() > deadline:
            raise SystemExit("web_bench: timed out waiting for " + expression)
        time.sleep(0.02)


def renderer_cpu(page):
    """Processor seconds of the browser's renderer processes so far (the page's)."""
    info = page.call("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in info if p["type"] == "renderer")


def idle_share(page, seconds):
    # The browser compiles the WebAssembly again, optimised, for a few seconds after loading it:
    # that is start-up, not waiting.
    time.sleep(SETTLE_SECONDS)
    before, start = renderer_cpu(page), time.monotonic()
    time.sleep(seconds)
    return (renderer_cpu(page) - before) / (time.monotonic() - start)


def minimal_page(folder, size):
    """A canvas page of `size` bytes: MINIMAL_HEAD, inert base64, MINIMAL_TAIL."""
    room = size - len(MINIMAL_HEAD) - len(MINIMAL_TAIL)
    filler = base64.b64encode(os.urandom(room))[:room].decode("ascii")
    path = pathlib.Path(folder) / "minimal.html"
    path.write_text(MINIMAL_HEAD + filler + MINIMAL_TAIL, encoding="ascii")
    return path


def opening_times(page, urls):
    """For each address, the times to the first picture over LOADS loads, taken in turn."""
    times = {url: [] for url in urls}
    for _ in range(LOADS):
        for url in urls:
            page.call("Page.navigate", {"url": url})
            wait(page, "telva.firstPresentMs() >= 0", 20)
            times[url].append(page.evaluate("telva.firstPresentMs()"))
    return [times[url] for url in urls]


def main():
    html = pathlib.Path(sys.argv[1]).resolve()
    idle = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    size = html.stat().st_size
    packed = len(gzip.compress(html.read_bytes(), 9))
    print("telva.html: %d bytes (%.0f KB; goal at most %d), %d gzipped (goal at most %d)"
          % (size, size / 1024, BYTES_GOAL, packed, GZIPPED_GOAL))

    url = html.as_uri()
    with tempfile.TemporaryDirectory(prefix="telva-bench-") as folder, \
            Page(url + "?seed=5&pace=100") as page:
        minimal = minimal_page(folder, size).as_uri()
        ours, theirs = opening_times(page, [url + "?seed=5&pace=100", minimal])
        for what, times in (("telva.html to the title", ours),
                            ("a minimal canvas page of the same size", theirs)):
            print("opening %s: median %.0f ms (from %.0f to %.0f over %d loads)" % (
                what, statistics.median(times), min(times), max(times), len(times)))
        print("opening to the title / the minimal page: %.2f x (goal at most %.1f x, limit %.1f x)"
              % (statistics.median(ours) / statistics.median(theirs), OPEN_GOAL, OPEN_LIMIT))
        page.call("Page.navigate", {"url": url + "?seed=5&pace=100"})
        wait(page, "telva.firstPresentMs() >= 0", 20)
        # The title at pace 100: a pause of 500 s, which only a key would end.
        share = idle_share(page, idle)
        print("processor in a long pause (the title at pace 100), %g s: %.3f %% of one core" % (
            idle, 100 * share))

    with Page(url + "?seed=5&pace=0") as page:
        wait(page, "telva.cells()[19].map(c => c[3]).join('').startsWith('Your turn.')", 20)
        share = idle_share(page, idle)
        print("processor at the \"Your turn.\" prompt, %g s: %.3f %% of one core" % (
            idle, 100 * share))


if __name__ == "__main__":
    main()
