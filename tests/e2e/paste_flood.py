#!/usr/bin/env python3
"""A paste of megabytes at the turn, then SIGTERM while it still pours in: the game ends by the
signal at once, with the terminal given back, and its memory stays small. (Keys are read only a
little ahead of the game, and a signal is answered between them.)

    paste_flood.py TELVA
"""

import fcntl
import os
import select
import signal
import sys
import time

from pty_game import peak_kb, read_until, start
from patience import Deadline, scaled

PASTE_BYTES = 4 << 20
LIMIT_KB = 20 * 1024
# Far above what the game takes to stop (milliseconds), far below the paste's own length.
STOP_SECONDS = 2.0


def fail(message):
    print("FAIL: paste flood: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    telva = sys.argv[1]
    pid, master = start(telva, ["F", "--seed", "7", "--pace", "0", "--mouse=off"])
    if read_until(master, b"Your turn.", 15) is None:
        fail("no turn prompt")
    fcntl.fcntl(master, fcntl.F_SETFL, fcntl.fcntl(master, fcntl.F_GETFL) | os.O_NONBLOCK)
    # The paste: x is no key at the turn. Half of it in, then the signal, the rest still coming.
    chunk, sent, signalled, peak, reaped = b"x" * 65536, 0, None, 0, None
    while sent < PASTE_BYTES:
        readable, writable, _ = select.select([master], [master], [], 1.0)
        if readable:
            try:
                os.read(master, 1 << 16)
            except OSError:
                break
        if writable:
            try:
                sent += os.write(master, chunk)
            except BlockingIOError:
                pass
            except OSError:
                break
        if signalled is None and sent >= PASTE_BYTES // 2:
            peak = peak_kb(pid)
            os.kill(pid, signal.SIGTERM)
            signalled, stop = time.monotonic(), Deadline(STOP_SECONDS)
        if signalled is not None:
            waited, status = os.waitpid(pid, os.WNOHANG)
            if waited:
                reaped = status
                break
            if stop.passed():
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                fail("SIGTERM in a paste: still running after %.1f s" % scaled(STOP_SECONDS))
    if signalled is None:
        fail("the paste was not taken in (%d bytes)" % sent)
    if reaped is None:  # the terminal closed as the game ended: wait for it
        reaped = os.waitpid(pid, 0)[1]
    took = time.monotonic() - signalled
    status = reaped
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != signal.SIGTERM:
        fail("the game did not end by SIGTERM (status %d)" % status)
    if peak > LIMIT_KB:
        fail("memory peaked at %d kB in the paste" % peak)
    print("paste flood: SIGTERM after %d MB pasted ended the game in %.0f ms; memory peak %d kB"
          % (PASTE_BYTES // 2 >> 20, took * 1000, peak))


if __name__ == "__main__":
    main()
