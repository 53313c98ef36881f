"""The check's own fixture: waits of a test's own, and waits that are none (see check_waits.py)."""

import time

from patience import Deadline, Timer, poll, watch


def bare(page, read_until):
    # Bare: sleeps until it comes, with a deadline reckoned by hand.
    deadline = time.monotonic() + 10
    while not page.ready():
        if time.monotonic() > deadline:
            raise TimeoutError
        time.sleep(0.05)
    # Bare: a fixed number of tries.
    for _ in range(30):
        if page.gone():
            break
        time.sleep(0.1)
    # Bare: a fixed number of looks, a fixed time apart.
    shown = {page.lit() for _ in range(5) if time.sleep(0.1) is None}
    # Bare: tries of a wait, a fixed number of them.
    for _ in range(3):
        if read_until(page.fd, b"Your turn.", 1.0):
            return shown


def none(page, keys):
    # None: the shared poll and its deadline; a look of a fixed time; one deliberate sleep; a
    # pause at each key of a list; a measurement of the time a thing took.
    poll(10, page.ready)
    deadline = Deadline(10)
    while not deadline.passed():
        page.pump(deadline.left())
    seen = watch(0.5, page.lit)
    time.sleep(0.3)
    for key in keys:
        page.send(key)
        time.sleep(0.05)
    start = time.monotonic()
    page.reload()
    return seen, time.monotonic() - start, Timer(1.0)
