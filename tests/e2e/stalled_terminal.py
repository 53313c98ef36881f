#!/usr/bin/env python3
"""A terminal that is never read (a stalled connection): the game fills it until it blocks in a
write, then a signal ends it (SIGTERM, SIGINT, SIGHUP, SIGUSR1) or crashes it (SIGSEGV, SIGABRT,
SIGBUS, SIGFPE, SIGTRAP, SIGSYS sent with kill). The game ends by that signal at once, the
terminal still never read, and leaves the terminal's settings as they were.

    stalled_terminal.py TELVA
"""

import os
import pty
import resource
import signal
import sys
import termios
import time

from pty_game import read_until, start
from patience import poll, scaled

# Far above what the game takes to stop (about half a second, given up on the terminal), far
# below "held for good".
STOP_SECONDS = 5.0
# What the settings are on a new pty, as the game's was before it started: cooked, echoing,
# XON/XOFF on.
FLAGS = slice(0, 4)


def fail(message):
    print("FAIL: stalled terminal: " + message, file=sys.stderr)
    sys.exit(1)


def fresh_settings():
    master, slave = pty.openpty()
    settings = termios.tcgetattr(slave)
    os.close(master)
    os.close(slave)
    return settings


def wchan(pid):
    with open("/proc/%d/wchan" % pid) as f:
        return f.read().strip()


def stalled_then(telva, sig):
    name = signal.Signals(sig).name
    pid, master = start(telva, ["F", "--seed", "7", "--pace", "0"])
    if read_until(master, b"Your turn.", 15) is None:
        fail("%s: no turn prompt" % name)
    # From here the terminal is never read: the help page and back, over and over, until the
    # game blocks writing to it (n_tty_write's wait is wait_woken).
    blocked = [""]

    def writes_blocked():
        for key in (b"?", b"x"):
            os.write(master, key)
            time.sleep(0.02)
        blocked[0] = wchan(pid)
        return blocked[0] in ("wait_woken", "n_tty_write")

    if not poll(15, writes_blocked, step=0):
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        fail("%s: the game never blocked in a write (%s)" % (name, blocked[0]))
    blocked = blocked[0]
    os.kill(pid, sig)
    sent_at = time.monotonic()
    ending = poll(STOP_SECONDS, lambda: (lambda w: w[0] and (w[1],))(os.waitpid(pid, os.WNOHANG)),
                  step=0.02)
    if not ending:
        blocked += ", then " + wchan(pid)
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        fail("%s with the terminal never read: still running after %.0f s (waiting in %s)"
             % (name, scaled(STOP_SECONDS), blocked))
    took = time.monotonic() - sent_at
    status = ending[0]
    settings = termios.tcgetattr(master)
    os.close(master)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != sig:
        fail("%s: the game ended with status %d" % (name, status))
    if settings[FLAGS] != fresh_settings()[FLAGS]:
        fail("%s: the terminal's settings were left changed: %s, not %s"
             % (name, settings[FLAGS], fresh_settings()[FLAGS]))
    return took


def main():
    telva = sys.argv[1]
    # No core files from the deliberate crashes.
    resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGUSR1, signal.SIGSEGV,
                signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGTRAP, signal.SIGSYS):
        took = stalled_then(telva, sig)
        print("stalled terminal: %s ended the game in %.0f ms, the terminal never read and its"
              " settings as they were" % (signal.Signals(sig).name, took * 1000))


if __name__ == "__main__":
    main()
