#!/usr/bin/env python3
"""A window far larger than any screen: the game on a pty of 25 x 40,000, then resized to
25 x 65,535 and 65,535 x 300 (rows x columns), plays on and leaves with Esc, its memory small throughout.

    giant_window.py TELVA
"""

import fcntl
import os
import pty
import select
import signal
import struct
import sys
import tempfile
import termios
import time

LIMIT_KB = 20 * 1024


def fail(message):
    print("FAIL: giant window: " + message, file=sys.stderr)
    sys.exit(1)


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def read_until(fd, text, seconds):
    """What the game writes until `text` is among it (the whole output kept small)."""
    seen, deadline = b"", time.monotonic() + seconds
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 1 << 16)
            except OSError:
                return None
            if not chunk:
                return None
            seen = (seen + chunk)[-4096:]
    return seen


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    telva = sys.argv[1]
    master, slave = pty.openpty()
    set_size(slave, 25, 40000)
    state = tempfile.mkdtemp(prefix="telva-giant-")
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.environ.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "XDG_STATE_HOME": state})
        os.execv(telva, [telva, "F", "--seed", "7", "--pace", "0"])
    os.close(slave)
    if read_until(master, b"Your turn.", 15) is None:
        fail("no turn prompt in a window of 25 x 40,000")
    for rows, columns in ((25, 65535), (65535, 300), (25, 80)):
        set_size(master, rows, columns)
        os.kill(pid, signal.SIGWINCH)
        time.sleep(0.3)
        waited, status = os.waitpid(pid, os.WNOHANG)
        if waited:
            fail("the game ended (status %d) in a window of %d x %d" % (status, rows, columns))
        read_until(master, b"\x00never", 0.3)  # drain what it drew
    peak = peak_kb(pid)
    os.write(master, b"\x1b")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        read_until(master, b"\x00never", 0.1)
        waited, status = os.waitpid(pid, os.WNOHANG)
        if waited:
            break
    else:
        os.kill(pid, signal.SIGKILL)
        fail("Esc did not end the game")
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        fail("the game ended with status %d" % status)
    if peak > LIMIT_KB:
        fail("the game's memory peaked at %d kB" % peak)
    print("giant window: 25 x 40,000, 25 x 65,535 and 65,535 x 300 (rows x columns) played on;"
          " memory peak %d kB"
          % peak)


if __name__ == "__main__":
    main()
