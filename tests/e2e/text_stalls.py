#!/usr/bin/env python3
"""telva --text on pipes that do not behave as a plain reader and writer do:

- a reader that never reads: the game blocks writing; SIGTERM, SIGHUP, SIGINT or SIGQUIT still
  ends it at once (well within STOP_SECONDS), with 128 + the signal, and the run under way is kept
  (its saved run in the state folder, to be taken up at the next start; the game is not counted
  unfinished, as it goes on then);
- standard input and output handed over non-blocking (O_NONBLOCK on the pipes): no input yet is
  not the end of input, and a full output is not a closed one; the run plays on as with blocking
  pipes.

    text_stalls.py TELVA
"""

import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from patience import Deadline, Timer, poll, scaled  # noqa: E402

# Far above what the game takes to stop (milliseconds), far below "held for good".
STOP_SECONDS = 5.0
HELP = b"?\n"
# Each help is some 750 bytes: far more than a pipe holds.
HELPS = 200
UNFINISHED = "classic.unfinished 1"
RUN_KEPT = "\nstage hand\n"


def fail(message):
    print("FAIL: text stalls: " + message, file=sys.stderr)
    sys.exit(1)


def start(telva, stdin, stdout, state):
    env = dict(os.environ, XDG_STATE_HOME=state)
    err = tempfile.TemporaryFile()
    game = subprocess.Popen([telva, "--text", "--pace", "0", "--seed", "5"], stdin=stdin,
                            stdout=stdout, stderr=err, env=env)
    os.close(stdin)
    os.close(stdout)
    return game, err


def said_on(err):
    err.seek(0)
    return err.read().decode(errors="replace")


def record_of(state):
    try:
        with open(os.path.join(state, "telva", "stats")) as f:
            return f.read()
    except OSError as e:
        return str(e)


def unread(fd):
    """Bytes in the pipe that nobody has read yet."""
    return int.from_bytes(fcntl.ioctl(fd, 0x541B, b"\0\0\0\0"), sys.byteorder)  # FIONREAD


def never_read(telva, sig):
    name = signal.Signals(sig).name
    state = tempfile.mkdtemp(prefix="telva-stalls-")
    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    capacity = fcntl.fcntl(out_read, 1032)  # F_GETPIPE_SZ
    game, err = start(telva, in_read, out_write, state)
    os.write(in_write, HELP * HELPS)
    # Held: the pipe mostly full, and no more in it for a second with more help still to say.
    last, quiet = [-1], [Timer(1.0)]

    def held():
        if game.poll() is not None:
            return "ended"
        now = unread(out_read)
        if now != last[0]:
            last[0], quiet[0] = now, Timer(1.0)
        return last[0] > capacity // 2 and quiet[0].passed() and "held"

    if poll(30, held) != "held":
        game.kill()
        fail("%s: the game was never held writing (%d bytes unread)" % (name, last[0]))
    game.send_signal(sig)
    sent_at = time.monotonic()
    try:
        status = game.wait(scaled(STOP_SECONDS))
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        fail("%s with a reader that never reads: still running after %.0f s"
             % (name, scaled(STOP_SECONDS)))
    took = time.monotonic() - sent_at
    os.close(in_write)
    os.close(out_read)
    if status != 128 + sig:
        fail("%s: status %d, not %d" % (name, status, 128 + sig))
    kept = os.path.join(state, "telva", "run")
    if not os.path.exists(kept) or RUN_KEPT not in open(kept).read():
        fail("%s: the run under way was not kept" % name)
    if UNFINISHED in record_of(state).splitlines():
        fail("%s: a game kept to go on was also counted unfinished" % name)
    if said_on(err):
        fail("%s: standard error: %s" % (name, said_on(err)))
    return took


def non_blocking(telva):
    state = tempfile.mkdtemp(prefix="telva-stalls-")
    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    for fd in (in_read, out_write):
        fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
    game, err = start(telva, in_read, out_write, state)
    # Nothing to read for a while, then more help than the output pipe holds before anyone reads.
    time.sleep(0.5)
    try:
        os.write(in_write, HELP * HELPS + b"q\n")
    except BrokenPipeError:
        fail("non-blocking: the game stopped reading before its input came (status %s, %r)"
             % (game.wait(scaled(STOP_SECONDS)), os.read(out_read, 1 << 16)[-200:]))
    os.close(in_write)
    time.sleep(0.5)
    out, deadline = b"", Deadline(30)
    while True:
        chunk = os.read(out_read, 1 << 16)
        if not chunk:
            break
        out += chunk
        if deadline.passed():
            game.kill()
            fail("non-blocking: the run went on past %.0f s" % scaled(30))
    os.close(out_read)
    status = game.wait(scaled(STOP_SECONDS))
    lines = out.decode(errors="replace").splitlines()
    helps = sum(1 for line in lines if line.startswith("The game in brief:"))
    if status != 0 or said_on(err):
        fail("non-blocking: status %d, standard error: %s" % (status, said_on(err)))
    if helps != HELPS:
        fail("non-blocking: %d helps said of %d (%r)" % (helps, HELPS, lines[-3:]))
    if not lines or lines[-1] != "TELVA: no game was played to its end.":
        fail("non-blocking: the last line: %r" % (lines[-1:],))
    if UNFINISHED not in record_of(state).splitlines():
        fail("non-blocking: the record: %s" % record_of(state))
    return len(out)


def main():
    telva = sys.argv[1]
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        took = never_read(telva, sig)
        print("text stalls: %s ended the run in %.0f ms with its reader never reading"
              % (signal.Signals(sig).name, took * 1000))
    size = non_blocking(telva)
    print("text stalls: on non-blocking pipes the run played on to its end (%d bytes said)" % size)


if __name__ == "__main__":
    main()
