#!/usr/bin/env python3
"""Figures of the real program in a pseudo-terminal of 80 x 25: bytes written to the terminal,
key-to-screen latency, start-up time, processor time and instructions to the title, instructions
of a cursor move, and peak resident memory.

The program runs in a pty this script reads. A frame is the burst of output that follows a key
(or the start); it has ended when the terminal stays quiet for a moment. Times are from the
moment a key is written (or the program is started) to the last byte of its frame.

    term_bench.py TELVA BENCH_HANDS [--seed N] [--moves N] [--starts N] [--hands N] [--tones M]
                  [--empty EMPTY [--peer NAME:ROWS:PROGRAM]...]

With --empty (a program that only waits) and peers (other curses games), TELVA's title and each
peer's first screen are measured the same way and set side by side: the instructions until the
program first waits with its first screen out (callgrind), its processor time then less the empty
program's, and its peak resident memory then. A peer runs in a window of ROWS rows by 80.

BENCH_HANDS gives the keys the test bot pressed for the first hand of a seed; replayed here with
the same seed they play the same hand, so its bytes can be set beside its frames. Cursor moves in
xterm-256color (UTF-8), linux and vt100 (LC_ALL=C) are set beside the shortest frame their
descriptions allow (bench/shortest_frame.py), searched for the screens before and after each.

Instructions are counted by callgrind (valgrind), with --tones=off so that no second thread
runs: to the title, everything until the game first sleeps, which it does just after writing
the title's last byte; for a cursor move, everything between two waits for a key at the prompt.
"""

import argparse
import fcntl
import glob
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import shortest_frame

ROWS, COLUMNS = 25, 80
QUIET = 0.03  # a frame has ended after this long without output
KEYS = {
    "RIGHT": b"\x1b[C",
    "LEFT": b"\x1b[D",
    "UP": b"\x1b[A",
    "DOWN": b"\x1b[B",
    "END": b"\x1b[F",
    "ENTER": b"\r",
    "ESC": b"\x1b",
}


def winsize(rows, columns):
    return struct.pack("HHHH", rows, columns, 0, 0)


class Game:
    """One run of the program in a pty of its own (it is the session leader there)."""

    def __init__(self, telva, args, term="xterm-256color", locale="C.UTF-8", before=(), rows=ROWS):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "TERM": term,
            "LC_ALL": locale,
        }
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, winsize(rows, COLUMNS))
                command = list(before) + [telva] + args
                os.execve(command[0], command, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.status = None

    def frame(self, quiet=QUIET, longest=10.0):
        """Reads one frame: (bytes, time of its first byte, time of its last byte)."""
        data = bytearray()
        first = last = None
        deadline = time.perf_counter() + longest
        while True:
            wait = quiet if data else max(0.0, deadline - time.perf_counter())
            ready, _, _ = select.select([self.fd], [], [], wait)
            now = time.perf_counter()
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:  # the program has ended and closed the terminal
                break
            if not chunk:
                break
            data += chunk
            first = first if first is not None else now
            last = now
            if now > deadline:
                break
        return bytes(data), first, last

    def key(self, name):
        """Types a key and reads the frame it makes: (bytes, latency to its last byte)."""
        sent = time.perf_counter()
        os.write(self.fd, KEYS[name] if name in KEYS else name.encode())
        data, _, last = self.frame()
        return data, (last - sent) if last is not None else None

    def resize(self, rows, columns):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, winsize(rows, columns))
        data, _, _ = self.frame()
        return data

    def cpu_ms(self):
        """Processor time the program has had so far (the scheduler's figure, in ns)."""
        with open(f"/proc/{self.pid}/schedstat") as stat:
            return int(stat.read().split()[0]) / 1e6

    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def end(self, sig=None):
        if sig is not None:
            os.kill(self.pid, sig)
        deadline = time.monotonic() + 5
        while self.status is None and time.monotonic() < deadline:
            self.frame(longest=0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1])
        os.close(self.fd)
        return self.status


def checked_moves(telva, seed, term, locale, moves, failures):
    """Cursor moves in a terminal of type `term`: for each, the bytes the game wrote and the fewest
    that would do with the description's own strings (bench/shortest_frame.py), found for the
    screens before and after it as a terminal model saw them."""
    utf8 = locale != "C"
    search = None
    model = shortest_frame.Model(utf8)
    g = Game(telva, ["--seed", str(seed), "--pace", "100", "--tones=off"], term=term, locale=locale)
    model.feed(g.frame(quiet=0.15)[0])
    model.feed(g.key(" ")[0])
    search = shortest_frame.Search(shortest_frame.capabilities(term), utf8,
                                   bool(termios.tcgetattr(g.fd)[1] & termios.ONLCR))
    pairs, known = [], {}
    for i in range(moves):
        data, _ = g.key("RIGHT" if i % 2 == 0 else "LEFT")
        before = model.copy()
        model.feed(data)
        key = (tuple(before.cells), before.row, before.column, before.wrap, before.look,
               tuple(before.g), before.shift, tuple(model.cells))
        if key not in known:
            found = search.shortest(before, model.cells)
            if found is None:
                failures.append(f"{term}: a cursor move of too many runs to search")
                known[key] = None
            else:
                out, after = found
                if not shortest_frame.same_screen(after.cells, model.cells):
                    failures.append(f"{term}: the shortest frame found shows another screen")
                known[key] = len(out)
        if known[key] is not None:
            pairs.append((len(data), known[key]))
    g.key("ESC")
    g.end()
    return pairs


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def ms(seconds):
    return f"{seconds * 1000:.2f} ms"


def callgrind_totals(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    return None


class Counted:
    """The program under callgrind, which writes what it has counted each time the game enters
    `function`: callgrind.out.1 from the start, then one file from each call to the next."""

    def __init__(self, telva, function, args):
        self.folder = tempfile.mkdtemp(prefix="telva-callgrind-")
        self.out = os.path.join(self.folder, "callgrind.out")
        self.game = Game(telva, args + ["--tones=off"], before=[
            shutil.which("valgrind") or "valgrind", "--tool=callgrind", "--callgrind-out-file=" + self.out,
            f"--dump-before={function}"])
        self.seen = bytearray()

    def dumps(self):
        return len(glob.glob(self.out + ".*"))

    def wait_for_dump(self, count, longest=60.0):
        """Reads the output until callgrind has written `count` files: their totals."""
        deadline = time.monotonic() + longest
        while self.dumps() < count and time.monotonic() < deadline:
            data, _, _ = self.game.frame(quiet=0.02, longest=0.2)
            self.seen += data
        time.sleep(0.1)  # the file is complete once callgrind has closed it
        return self.dumps() >= count

    def totals(self, part):
        return callgrind_totals(f"{self.out}.{part}")

    def end(self):
        self.game.end(signal.SIGKILL)
        for path in glob.glob(self.out + "*"):
            os.remove(path)
        os.rmdir(self.folder)


def counted_instructions(telva, seed, moves, failures):
    """Instructions to the title's last byte, and of each of `moves` cursor moves."""
    c = Counted(telva, "telva::TerminalBackend::sleep*", ["--seed", str(seed), "--pace", "100"])
    title = c.totals(1) if c.wait_for_dump(1) else None
    if title is None or b"Version" not in c.seen:
        failures.append("callgrind saw no title")
    c.end()
    c = Counted(telva, "telva::TerminalBackend::waitForInput*",
                ["--seed", str(seed), "--pace", "100"])
    per_move = []
    # The title pause ends at a key; the first board's prompt is the first wait for a key.
    deadline = time.monotonic() + 60
    while b"Version" not in c.seen and time.monotonic() < deadline:
        c.seen += c.game.frame(quiet=0.02, longest=0.2)[0]
    os.write(c.game.fd, b" ")
    if not c.wait_for_dump(1):
        failures.append("callgrind saw no prompt")
    for i in range(moves if c.dumps() else 0):
        os.write(c.game.fd, KEYS["RIGHT" if i % 2 == 0 else "LEFT"])
        if not c.wait_for_dump(i + 2):
            failures.append("callgrind saw a cursor move end in no wait")
            break
        per_move.append(c.totals(i + 2))
    c.end()
    return title, per_move


def counted_first_board(telva, seed, failures):
    """Instructions of a whole short run, every thread's: started with the fast start at pace 0
    and the default tones, ended by Esc at the first board's prompt. No tone plays in it, so the
    sound device is never looked for."""
    folder = tempfile.mkdtemp(prefix="telva-callgrind-")
    out = os.path.join(folder, "callgrind.out")
    g = Game(telva, ["F", "--seed", str(seed), "--pace", "0"], before=[
        shutil.which("valgrind") or "valgrind", "--tool=callgrind", "--callgrind-out-file=" + out])
    seen = bytearray()
    deadline = time.monotonic() + 60
    while b"Your turn." not in seen and time.monotonic() < deadline:
        seen += g.frame(quiet=0.05, longest=0.5)[0]
    os.write(g.fd, KEYS["ESC"])
    status = g.end()
    total = callgrind_totals(out) if status == 0 and b"Your turn." in seen else None
    if total is None:
        failures.append(f"the counted run to the first board ended with status {status}")
    for path in glob.glob(out + "*"):
        os.remove(path)
    os.rmdir(folder)
    return total


# Where a program waits for a key, a pause or a tick: callgrind writes what it has counted at each
# call of one, so that the count up to the wait that ends with the first screen out is known.
WAITS = ["read", "poll", "ppoll", "select", "pselect*", "epoll_wait", "nanosleep",
         "clock_nanosleep*"]


def first_screen(command, rows, quiet=0.15):
    """Starts `command` and reads its output until it has been quiet for `quiet` seconds: the
    game, and its output so far."""
    g = Game(command[0], command[1:], rows=rows)
    seen = bytearray()
    while True:
        data, _, _ = g.frame(quiet=quiet)
        seen += data
        if not data and seen:
            return g, bytes(seen)
        if not data:
            return g, b""


def counted_first_screen(command, rows, failures):
    """Instructions from the start to the wait that follows the first screen: the sum of what
    callgrind wrote at every wait until the output has been quiet for two seconds."""
    folder = tempfile.mkdtemp(prefix="telva-callgrind-")
    out = os.path.join(folder, "callgrind.out")
    g = Game(command[0], command[1:], rows=rows, before=[
        shutil.which("valgrind") or "valgrind", "--tool=callgrind", "--log-file=/dev/null",
        "--callgrind-out-file=" + out] + [f"--dump-before={w}" for w in WAITS])
    seen = bytearray()
    deadline = time.monotonic() + 60
    quiet_since = time.monotonic()
    while time.monotonic() < deadline:
        data, _, _ = g.frame(quiet=0.05, longest=0.2)
        if data:
            seen += data
            quiet_since = time.monotonic()
        elif seen and time.monotonic() - quiet_since > 2:
            break
    time.sleep(0.1)
    totals = [callgrind_totals(path) for path in glob.glob(out + ".*")]
    g.end(signal.SIGKILL)
    for path in glob.glob(out + "*"):
        os.remove(path)
    os.rmdir(folder)
    if not seen or not totals or None in totals:
        failures.append(f"callgrind counted no first screen of {command[0]}")
        return None
    return sum(totals)


def side_by_side(telva, seed, empty, peers, starts, failures):
    """TELVA's title and the peers' first screens, each measured as the others."""
    def cpu_ms(command, rows):
        values = []
        for _ in range(starts):
            g, _ = first_screen(command, rows)
            values.append(g.cpu_ms())
            g.end(signal.SIGKILL)
        return statistics.median(values)

    g = Game(empty, [])
    time.sleep(0.2)
    empty_ms = [g.cpu_ms()]
    g.end(signal.SIGKILL)
    for _ in range(starts - 1):
        g = Game(empty, [])
        time.sleep(0.05)
        empty_ms.append(g.cpu_ms())
        g.end(signal.SIGKILL)
    empty_cpu = statistics.median(empty_ms)
    programs = [("telva", ROWS, [telva, "--seed", str(seed), "--pace", "100", "--tones=off"])]
    programs += [(name, rows, [path]) for name, rows, path in peers]
    print(f"beside other curses games, each to its first screen (telva: the title, --tones=off; "
          f"CPU: median of {starts} starts less an empty program's {empty_cpu:.2f} ms):")
    print(f"  {'program':<16}{'window':>8}{'instructions':>15}{'CPU beyond empty':>19}"
          f"{'peak RSS':>11}")
    for name, rows, command in programs:
        instructions = counted_first_screen(command, rows, failures)
        cpu = cpu_ms(command, rows) - empty_cpu
        g, _ = first_screen(command, rows)
        peak = g.peak_kib()
        g.end(signal.SIGKILL)
        shown = f"{instructions / 1e6:.2f} M" if instructions else "-"
        print(f"  {name:<16}{f'80x{rows}':>8}{shown:>15}{f'+{cpu:.2f} ms':>19}"
              f"{f'{peak / 1024:.2f} MiB':>11}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("telva")
    ap.add_argument("bench_hands")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--moves", type=int, default=300)
    ap.add_argument("--starts", type=int, default=20)
    ap.add_argument("--hands", type=int, default=5)
    ap.add_argument("--tones", default="auto")
    ap.add_argument("--empty")
    ap.add_argument("--peer", action="append", default=[])
    a = ap.parse_args()
    tones = f"--tones={a.tones}"
    failures = []

    # Start-up: from starting the program to the last byte of the title screen. The title pause
    # is stretched (--pace 100), so the title stands alone.
    # The processor time is the program's own once it rests at the title.
    starts, cpu, title_bytes = [], [], None
    for _ in range(a.starts):
        g = Game(a.telva, ["--seed", str(a.seed), "--pace", "100", tones])
        data, _, last = g.frame(quiet=0.15)
        starts.append(last - g.started)
        cpu.append(g.cpu_ms())
        title_bytes = len(data)
        g.end(signal.SIGTERM)
    print(f"start-up to the title screen: median {ms(statistics.median(starts))}, "
          f"slowest {ms(max(starts))} ({a.starts} starts; goal under 30 ms)")
    print(f"processor time to the title screen: median {statistics.median(cpu):.2f} ms, "
          f"most {max(cpu):.2f} ms ({a.starts} starts)")

    # The title, the first board, cursor moves and full repaints, in one run.
    g = Game(a.telva, ["--seed", str(a.seed), "--pace", "100", tones])
    title, _, _ = g.frame(quiet=0.15)
    board, _ = g.key(" ")  # ends the title pause; the board and its legend follow
    if b"Your turn." not in board:
        failures.append("the first board did not reach the \"Your turn.\" prompt")
    moves, latencies = [], []
    for i in range(a.moves):
        data, latency = g.key("RIGHT" if i % 2 == 0 else "LEFT")
        if latency is None:
            failures.append("a cursor move showed nothing")
            break
        moves.append(len(data))
        latencies.append(latency)
    # At the row's far end: from the first card to the last of the seven, then back and forth.
    for _ in range(6):
        g.key("RIGHT")
    far_moves = [len(g.key("LEFT" if i % 2 == 0 else "RIGHT")[0]) for i in range(20)]
    # A change of size shows the whole screen anew: the full repaint.
    repaints = [len(g.resize(ROWS, COLUMNS + 1)), len(g.resize(ROWS, COLUMNS))]
    peak_moves = g.peak_kib()
    g.key("ESC")
    status = g.end()
    if status != 0:
        failures.append(f"the cursor run ended with status {status}")
    full = statistics.mean(repaints)

    # The same moves outside a UTF-8 locale, where box lines take one byte of the line-drawing set.
    g = Game(a.telva, ["--seed", str(a.seed), "--pace", "100", tones], locale="C")
    g.frame(quiet=0.15)
    g.key(" ")
    narrow_moves = [len(g.key("RIGHT" if i % 2 == 0 else "LEFT")[0]) for i in range(20)]
    g.key("ESC")
    g.end()

    # Whole hands played with --pace 0, each by the bot's keys for its seed.
    hand_bytes = frames = hand_keys = 0
    peak_hand = 0
    for seed in range(a.seed, a.seed + a.hands):
        lines = subprocess.run([a.bench_hands, "--keys", str(seed)], check=True,
                               capture_output=True, text=True).stdout.splitlines()
        frames += int(next(l.split()[1] for l in lines if l.startswith("frames ")))
        keys = [l.split(" ", 1)[1] for l in lines if l.startswith("key ")]
        keys = [chr(int(k.split()[1])) if k.startswith("CHAR ") else k for k in keys]
        g = Game(a.telva, ["F", "--seed", str(seed), "--pace", "0", tones])
        g.frame(quiet=0.15)  # the title and the first board
        last = b""
        for k in keys[:-1]:  # the last key answers "Play again?"
            last, _ = g.key(k)
            hand_bytes += len(last)
        hand_keys += len(keys) - 1
        if b"Play again?" not in last:
            failures.append(f"the replayed hand of seed {seed} did not end where the bot's did")
        peak_hand = max(peak_hand, g.peak_kib())
        g.key(keys[-1])
        status = g.end()
        if status != 0:
            failures.append(f"the replayed hand of seed {seed} ended with status {status}")

    print(f"bytes to the terminal (TERM=xterm-256color, UTF-8):")
    print(f"  title screen        {len(title):6d}")
    print(f"  first board         {len(board):6d}  (from the title to the first \"Your turn.\")")
    print(f"  cursor move         {statistics.median(moves):6.0f}  (median of {len(moves)}, "
          f"between the first two cards; largest {max(moves)}; limit under 200)")
    print(f"  cursor move, far    {statistics.median(far_moves):6.0f}  (median of "
          f"{len(far_moves)}, between the last two cards of the row; largest {max(far_moves)})")
    print(f"  cursor move, C      {statistics.median(narrow_moves):6.0f}  (LC_ALL=C: box lines "
          f"from the terminal's line-drawing set)")
    print(f"  full repaint        {full:6.0f}  (the whole screen, after a change of size)")
    print(f"  whole hand, pace 0  {hand_bytes / a.hands:6.0f}  (mean of {a.hands} seeded hands: "
          f"{hand_keys} keys, {frames} frames; {frames} full repaints would be "
          f"{frames * full:.0f} bytes, the hands took {hand_bytes}: "
          f"{hand_bytes / (frames * full):.3f} of that; goal at most 0.333)")
    print(f"key-to-screen latency of a cursor move: median {ms(statistics.median(latencies))}, "
          f"99th percentile {ms(percentile(latencies, 99))} ({len(latencies)} moves; "
          f"goal under 5 ms)")
    print(f"peak resident memory (VmHWM): {max(peak_moves, peak_hand) / 1024:.2f} MiB "
          f"(goal at most 4 MiB; {peak_moves / 1024:.2f} MiB in the run of cursor moves, "
          f"{peak_hand / 1024:.2f} MiB in the whole hands, whose ends play a tone)")
    # Each move beside the shortest the description allows (the encoder's goal: within 2 %).
    print("cursor moves beside the shortest the terminal's description allows (bench/shortest_frame.py;"
          " goal: each within 2 %):")
    for term, locale in (("xterm-256color", "C.UTF-8"), ("linux", "C"), ("vt100", "C")):
        pairs = checked_moves(a.telva, a.seed, term, locale, 20, failures)
        if not pairs:
            continue
        worst = max(p[0] / p[1] for p in pairs)
        over = sum(1 for p in pairs if p[0] > 1.02 * p[1])
        print(f"  {term:15s} {locale:8s} median {statistics.median(p[0] for p in pairs):4.0f} B, "
              f"shortest {statistics.median(p[1] for p in pairs):4.0f} B; worst "
              f"{100 * (worst - 1):+.1f} %, {over} of {len(pairs)} over 2 %")
        if over:
            failures.append(f"{term}: {over} cursor moves more than 2 % over the shortest")
    if shutil.which("valgrind"):
        title_ir, move_ir = counted_instructions(a.telva, a.seed, 20, failures)
        board_ir = counted_first_board(a.telva, a.seed, failures)
        print("instructions (callgrind, --tones=off but for the run to the first board):")
        if title_ir:
            print(f"  start to the title's last byte  {title_ir / 1e6:6.2f} M  (goal at most 2.0 M)")
        if board_ir:
            print(f"  start, first board and Esc      {board_ir / 1e6:6.2f} M  (F --pace 0, "
                  f"default tones; goal at most 4.5 M)")
        if move_ir:
            print(f"  cursor move                     {statistics.median(move_ir) / 1e3:6.0f} k  "
                  f"(median of {len(move_ir)}; most {max(move_ir) / 1e3:.0f} k; goal at most 100 k)")
    else:
        failures.append("valgrind is not installed, so no instructions were counted")
    if a.empty and a.peer and shutil.which("valgrind"):
        peers = []
        for peer in a.peer:
            name, rows, path = peer.split(":", 2)
            peers.append((name, int(rows), path))
        side_by_side(a.telva, a.seed, a.empty, peers, a.starts, failures)
    for f in failures:
        print(f"FAIL: {f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
