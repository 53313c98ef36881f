#!/usr/bin/env python3
"""Output held by Ctrl-S (XOFF) while the game writes, then a signal that ends it (SIGTERM,
SIGINT, SIGHUP) or a crash signal sent with kill (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGTRAP,
SIGSYS): the game ends by the signal at once, and the terminal's restore reaches the terminal
(the alternate screen left) instead of holding the ending up until Ctrl-Q.

    held_terminal.py TELVA
"""

import os
import resource
import signal
import sys
import termios
import time

from pty_game import read_some, read_until, start
from patience import poll, scaled

# Far above what the game takes to stop, far below "held for good".
STOP_SECONDS = 5.0
LEAVE_ALTERNATE = b"\x1b[?1049l"


def fail(message):
    print("FAIL: held terminal: " + message, file=sys.stderr)
    sys.exit(1)


def stopped_by(telva, sig):
    pid, master = start(telva, ["F", "--seed", "7", "--pace", "0"])
    if read_until(master, b"Your turn.", 15) is None:
        fail("no turn prompt")
    # Ctrl-S holds the output; the help page and back, over and over, until the game blocks in a
    # write.
    os.write(master, b"\x13")
    time.sleep(0.2)
    blocked = [""]

    # Blocked in the terminal's write: the kernel names the wait wait_woken (n_tty_write's).
    def writes_blocked():
        for key in (b"?", b"x"):  # the help page and back: a screenful each way
            os.write(master, key)
            time.sleep(0.05)
        with open("/proc/%d/wchan" % pid) as f:
            blocked[0] = f.read().strip()
        return blocked[0] in ("wait_woken", "n_tty_write")

    if not poll(10, writes_blocked, step=0):
        fail("the game never blocked in a write (%s)" % blocked[0])
    blocked = blocked[0]
    os.kill(pid, sig)
    sent_at = time.monotonic()
    after = [b""]

    def ended():
        after[0] += read_some(master, 0.05)  # the terminal shows what comes, as a real one would
        waited, status = os.waitpid(pid, os.WNOHANG)
        return waited and (status,)

    ending = poll(STOP_SECONDS, ended, step=0)
    if not ending:
        with open("/proc/%d/wchan" % pid) as f:
            blocked = blocked + ", then " + f.read().strip()
        with open("/proc/%d/stack" % pid) as f:
            blocked += " [" + f.read().replace("\n", " ")[:300] + "]"
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        fail("%s with output held: still running after %.1f s (waiting in %s)"
             % (signal.Signals(sig).name, scaled(STOP_SECONDS), blocked))
    took = time.monotonic() - sent_at
    status, after = ending[0], after[0]
    after += read_some(master, 1.0)
    # The terminal's settings as they were: XON/XOFF on again.
    xon = bool(termios.tcgetattr(master)[0] & termios.IXON)
    os.close(master)
    if not xon:
        fail("%s: the terminal was left without XON/XOFF" % signal.Signals(sig).name)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != sig:
        fail("%s: the game ended with status %d" % (signal.Signals(sig).name, status))
    if LEAVE_ALTERNATE not in after:
        fail("%s: the terminal's restore did not come through" % signal.Signals(sig).name)
    return took, blocked


def main():
    telva = sys.argv[1]
    # No core files from the deliberate crashes.
    resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT,
                signal.SIGBUS, signal.SIGFPE, signal.SIGTRAP, signal.SIGSYS):
        took, blocked = stopped_by(telva, sig)
        print("held terminal: %s ended the game in %.0f ms (it was waiting in %s), the terminal "
              "given back" % (signal.Signals(sig).name, took * 1000, blocked))


if __name__ == "__main__":
    main()
