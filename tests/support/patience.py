"""The one way the tests in a terminal and a browser wait, as tests/e2e/lib.sh's e2e_poll: a
deadline of SECONDS of the clock times E2E_PATIENCE (5 by default), room for a machine five times
slower than the one the figure was chosen on, so that only a hang reaches it. A test never counts
tries or sleeps in a loop of its own (tests/layers/check_waits.py fails on that).

    poll(seconds, test)   test()'s first true value, tried again after 0.02 s, then less and
                          less often, to every 0.2 s (most waits end in the first few tries);
                          None at the deadline; poll(seconds, test, step) every `step` s
    Deadline(seconds)     for a wait that blocks in a call of its own (select, a read): .left()
                          the seconds to go (never below 0), .passed() once it has run out
    Timer(seconds)        the same for exactly `seconds`, no patience: a deliberate wait
    scaled(seconds)       `seconds` times E2E_PATIENCE, for a call that takes a timeout
    watch(seconds, look)  look() every 0.05 s for exactly `seconds` (no poll: a deliberate wait
                          that shows what happens meanwhile, or that nothing does); the values seen
Standard library only."""

import os
import time

PATIENCE = float(os.environ.get("E2E_PATIENCE", "5"))
STEP = 0.05


def scaled(seconds):
    return seconds * PATIENCE


class Timer:
    """A deliberate wait of exactly `seconds`, for a loop that reads meanwhile: no patience."""

    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return max(0.0, self.end - time.monotonic())

    def passed(self):
        return time.monotonic() >= self.end


class Deadline(Timer):
    """The deadline of a wait for something to happen: `seconds` times E2E_PATIENCE."""

    def __init__(self, seconds):
        super().__init__(scaled(seconds))


def poll(seconds, test, step=None):
    deadline = Deadline(seconds)
    nap = 0.02 if step is None else step
    while True:
        value = test()
        if value:
            return value
        if deadline.passed():
            return None
        time.sleep(nap)
        if step is None:
            nap = min(nap * 2, 0.2)


def watch(seconds, look, step=STEP):
    seen, timer = [], Timer(seconds)
    while True:
        seen.append(look())
        if timer.passed():
            return seen
        time.sleep(min(step, timer.left()))
