#!/usr/bin/env python3
"""A window far larger than any screen: the game on a pty of 25 x 40,000, then resized to
25 x 65,535 and 65,535 x 300 (rows x columns), plays on and leaves with Esc, its memory small
throughout; in 10 x 65,535 and 65,535 x 50 the too-small notice names the window's real size.

    giant_window.py TELVA
"""

import os
import signal
import sys
import time

from pty_game import peak_kb, read_some, read_until, set_size, start
from patience import poll

LIMIT_KB = 20 * 1024


def fail(message):
    print("FAIL: giant window: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    telva = sys.argv[1]
    pid, master = start(telva, ["F", "--seed", "7", "--pace", "0"], rows=25, columns=40000)
    if read_until(master, b"Your turn.", 15) is None:
        fail("no turn prompt in a window of 25 x 40,000")
    for rows, columns in ((25, 65535), (65535, 300), (10, 65535), (65535, 50), (25, 80)):
        set_size(master, rows, columns)
        os.kill(pid, signal.SIGWINCH)
        time.sleep(0.3)
        waited, status = os.waitpid(pid, os.WNOHANG)
        if waited:
            fail("the game ended (status %d) in a window of %d x %d" % (status, rows, columns))
        if rows >= 24 and columns >= 80:
            read_some(master, 0.3)  # what it drew
            continue
        # Too few rows or columns: the notice names the window as it is, however large.
        if read_until(master, ("%d x %d." % (columns, rows)).encode(), 15) is None:
            fail("the notice in a window of %d x %d does not name it" % (columns, rows))
    peak = peak_kb(pid)
    os.write(master, b"\x1b")

    def ended():
        read_some(master, 0.05)
        waited, status = os.waitpid(pid, os.WNOHANG)
        return waited and (status,)

    ending = poll(10, ended)
    if not ending:
        os.kill(pid, signal.SIGKILL)
        fail("Esc did not end the game")
    status = ending[0]
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        fail("the game ended with status %d" % status)
    if peak > LIMIT_KB:
        fail("the game's memory peaked at %d kB" % peak)
    print("giant window: 25 x 40,000, 25 x 65,535 and 65,535 x 300 (rows x columns) played on,"
          " the notice named 10 x 65,535 and 65,535 x 50;"
          " memory peak %d kB" % peak)


if __name__ == "__main__":
    main()
