"""The game on a pty of its own, for the checks a tmux window cannot make (sizes past tmux's,
floods of input, output held while the game writes): start it, read what it writes, and read
its memory. Standard library only."""

import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from patience import Deadline, Timer  # noqa: E402


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def start(telva, args, rows=25, columns=80):
    """The game as the only process of a new session on a pty of that size, its record in a
    folder of its own: its pid and the pty's master side."""
    master, slave = pty.openpty()
    set_size(slave, rows, columns)
    state = tempfile.mkdtemp(prefix="telva-pty-")
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.environ.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "XDG_STATE_HOME": state})
        os.execv(telva, [telva] + list(args))
    os.close(slave)
    return pid, master


def read_some(fd, seconds):
    """All the game writes for `seconds`, or until its side of the pty closes."""
    out, timer = b"", Timer(seconds)
    while not timer.passed():
        if not select.select([fd], [], [], min(0.05, timer.left()))[0]:
            continue
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def read_until(fd, text, seconds):
    """What the game writes until `text` is among it (only the last 4 KB kept), or None when it
    does not come in time (`seconds` times E2E_PATIENCE)."""
    seen, deadline = b"", Deadline(seconds)
    while text not in seen:
        if deadline.passed():
            return None
        if not select.select([fd], [], [], min(deadline.left(), 0.05))[0]:
            continue
        try:
            chunk = os.read(fd, 1 << 16)
        except BlockingIOError:
            continue
        except OSError:
            return None
        if not chunk:
            return None
        seen = (seen + chunk)[-4096:]
    return seen


def peak_kb(pid):
    """The most memory the process has held (VmHWM), in kB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0
