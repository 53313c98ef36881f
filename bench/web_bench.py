#!/usr/bin/env python3
"""Figures of the web page in headless Chromium: the size of telva.html, the time from opening it
(from disk) to the title, and the processor time of the page while the game waits for a key and
while it sits in a long pause.

    bench/web_bench.py TELVA_HTML [SECONDS_IDLE]
"""

import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Page  # noqa: E402


SETTLE_SECONDS = 5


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


def main():
    html = pathlib.Path(sys.argv[1]).resolve()
    idle = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    print("telva.html: %d bytes (%.0f KB)" % (html.stat().st_size, html.stat().st_size / 1024))

    url = html.as_uri()
    with Page(url + "?seed=5&pace=100") as page:
        times = []
        for _ in range(7):
            page.call("Page.navigate", {"url": url + "?seed=5&pace=100"})
            wait(page, "telva.firstPresentMs() >= 0", 20)
            times.append(page.evaluate("telva.firstPresentMs()"))
        print("opening to the title: median %.0f ms (from %.0f to %.0f over %d loads)" % (
            statistics.median(times), min(times), max(times), len(times)))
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
