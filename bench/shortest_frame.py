#!/usr/bin/env python3
"""The fewest bytes that bring a terminal from one screen to the next with the terminal
description's own strings: a check of the frame encoder, independent of it.

A small model of the terminal follows everything the program writes. For a frame, the cells that
differ between the screen before and the one after are cut into runs (one row, one look); every
order of the runs is searched (held by which runs are done and the last one), and between two runs
every way the description has to get there: cup, hpa, vpa, cuf, cub, cud, cuu, and their one-step
forms, cr, a line feed, backspace, reverse index, or writing the cells between again; and every
way to set the look: the missing attributes one by one, sgr0 or sgr and then the colours, op, with
SGR sequences joined as the encoder joins them; the line-drawing set switched where a cell needs
it. The shortest found is played into a copy of the model, which must then show the same screen.

    shortest_frame.py --caps TERM   prints the strings of TERM's description as JSON (setupterm
                                    reads one description a process)
"""

import curses
import json
import os
import re
import subprocess
import sys

ROWS, COLUMNS = 25, 80
INF = 1 << 30
PAD = re.compile(rb"\$<[0-9.*/]*>")


def _caps_of(term):
    fd = os.open(os.devnull, os.O_WRONLY)
    curses.setupterm(term, fd)

    def raw(name):
        s = curses.tigetstr(name)
        return s if s else None

    def plain(name):
        s = raw(name)
        return PAD.sub(b"", s) if s else None

    def formatted(name, *args):
        s = raw(name)
        return PAD.sub(b"", curses.tparm(s, *args)) if s else None

    caps = {k: plain(k) for k in ("cr", "cub1", "cuf1", "cud1", "cuu1", "ri", "home", "sgr0", "bold",
                                   "blink", "rev", "op", "smacs", "rmacs", "acsc")}
    caps["cup"] = [formatted("cup", r, c) for r in range(ROWS) for c in range(COLUMNS)]
    for name, most in (("hpa", COLUMNS), ("vpa", ROWS), ("cuf", COLUMNS), ("cub", COLUMNS),
                       ("cud", ROWS), ("cuu", ROWS)):
        caps[name] = [formatted(name, n) if raw(name) else None for n in range(most + 1)]
    caps["setaf"] = [formatted("setaf", n) for n in range(16)]
    caps["setab"] = [formatted("setab", n) for n in range(16)]
    # sgr's attributes in order: standout underline reverse blink dim bold invisible protect acs
    caps["sgr"] = {}
    if raw("sgr"):
        for bold in (0, 1):
            for blink in (0, 1):
                for rev in (0, 1):
                    for acs in (0, 1):
                        caps["sgr"][f"{bold}{blink}{rev}{acs}"] = formatted(
                            "sgr", 0, 0, rev, blink, 0, bold, 0, 0, acs)
    # rep writes the character and then its repeat; kept is the repeat alone.
    caps["rep"] = None
    if raw("rep"):
        x, y = formatted("rep", ord("x"), 5), formatted("rep", ord("y"), 5)
        if x[:1] == b"x" and y[:1] == b"y" and x[1:] == y[1:]:
            caps["rep"] = [formatted("rep", ord("x"), n + 1)[1:] for n in range(COLUMNS + 1)]
    caps["flags"] = {f: curses.tigetflag(f) > 0 for f in ("am", "xenl", "bce")}

    def text(v):
        if isinstance(v, bytes):
            return v.decode("latin-1")
        if isinstance(v, list):
            return [text(x) for x in v]
        if isinstance(v, dict):
            return {k: text(x) for k, x in v.items()}
        return v
    return text(caps)


def capabilities(term):
    """TERM's strings, read in a process of their own."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--caps", term], check=True,
                         capture_output=True).stdout

    def data(v):
        if isinstance(v, str):
            return v.encode("latin-1")
        if isinstance(v, list):
            return [data(x) for x in v]
        if isinstance(v, dict):
            return {k: data(x) if k != "flags" else x for k, x in v.items()}
        return v
    return data(json.loads(out))


class Strict(Exception):
    pass


BLANK = (" ", None, None, False, False, False)  # glyph, fg, bg, bold, blink, reverse


def shown(cell):
    """What a cell shows: a blank only its background (or its colours in reverse)."""
    if cell[0] == " ":
        return (" ", cell[1], cell[2], True) if cell[5] else (" ", cell[2])
    return cell


class Model:
    """The terminal: cells, cursor, attributes, character sets. Strict, it refuses what the
    search must never rely on (a step off the screen, a character past the margin)."""

    def __init__(self, utf8):
        self.utf8 = utf8
        self.cells = [BLANK] * (ROWS * COLUMNS)
        self.row = self.column = 0
        self.wrap = False
        self.look = (None, None, False, False, False)
        self.g = ["B", "B"]
        self.shift = 0
        self.last = None
        self.saved = (0, 0)
        self.strict = False
        self.pending = b""

    def copy(self):
        m = Model(self.utf8)
        m.__dict__.update(self.__dict__)
        m.cells = list(self.cells)
        m.g = list(self.g)
        return m

    def acs(self):
        return self.g[self.shift] == "0"

    def fail(self, what):
        if self.strict:
            raise Strict(what)

    def put(self, glyph):
        if self.wrap:
            self.fail("a character past the margin")
            self.wrap = False
            self.column = 0
            self.down()
        self.cells[self.row * COLUMNS + self.column] = (glyph,) + self.look
        self.last = glyph
        if self.column == COLUMNS - 1:
            self.wrap = True
        else:
            self.column += 1

    def down(self):
        if self.row == ROWS - 1:
            self.fail("a scroll")
            self.cells = self.cells[COLUMNS:] + [BLANK] * COLUMNS
        else:
            self.row += 1

    def to(self, row, column):
        self.row = max(0, min(ROWS - 1, row))
        self.column = max(0, min(COLUMNS - 1, column))
        self.wrap = False

    def step(self, down, right):
        if self.wrap:
            self.fail("a step from past the margin")
        r, c = self.row + down, self.column + right
        if not (0 <= r < ROWS and 0 <= c < COLUMNS):
            self.fail("a step off the screen")
        self.to(r, c)

    def erase(self, start, end):
        blank = (" ", None, self.look[1], False, False, False)
        for at in range(max(0, start), min(end, ROWS * COLUMNS)):
            self.cells[at] = blank

    def sgr(self, params):
        fg, bg, bold, blink, rev = self.look
        values = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                fg, bg, bold, blink, rev = None, None, False, False, False
            elif v == 1:
                bold = True
            elif v == 5:
                blink = True
            elif v == 7:
                rev = True
            elif v == 22:
                bold = False
            elif v == 25:
                blink = False
            elif v == 27:
                rev = False
            elif 30 <= v <= 37:
                fg = v - 30
            elif 40 <= v <= 47:
                bg = v - 40
            elif 90 <= v <= 97:
                fg = v - 82
            elif 100 <= v <= 107:
                bg = v - 92
            elif v == 39:
                fg = None
            elif v == 49:
                bg = None
            elif v in (38, 48) and i + 2 < len(values) and values[i + 1] == 5:
                if v == 38:
                    fg = values[i + 2]
                else:
                    bg = values[i + 2]
                i += 2
            elif v == 10:
                pass  # the linux console's first font
            else:
                self.fail(f"SGR {v}")
            i += 1
        self.look = (fg, bg, bold, blink, rev)

    def csi(self, private, params, final):
        numbers = [int(p) if p else 0 for p in params.split(";")] if params else []
        a = numbers[0] if numbers else 0
        n = max(1, a)
        if private:
            if self.strict:
                self.fail(f"CSI {private}{params}{final}")
            return
        if final in "Hf":
            self.to((numbers[0] if numbers and numbers[0] else 1) - 1,
                    (numbers[1] if len(numbers) > 1 and numbers[1] else 1) - 1)
        elif final in "G`":
            self.to(self.row, n - 1)
        elif final == "d":
            self.to(n - 1, self.column)
        elif final == "A":
            self.step(-n, 0)
        elif final == "B":
            self.step(n, 0)
        elif final == "C":
            self.step(0, n)
        elif final == "D":
            self.step(0, -n)
        elif final == "J":
            at = self.row * COLUMNS + self.column
            self.erase(*{0: (at, ROWS * COLUMNS), 1: (0, at + 1)}.get(a, (0, ROWS * COLUMNS)))
        elif final == "K":
            start = self.row * COLUMNS
            self.erase(*{0: (start + self.column, start + COLUMNS),
                         1: (start, start + self.column + 1)}.get(a, (start, start + COLUMNS)))
        elif final == "X":
            at = self.row * COLUMNS + self.column
            self.erase(at, at + min(n, COLUMNS - self.column))
        elif final == "b":
            if self.last is None:
                self.fail("a repeat of nothing")
            for _ in range(n):
                self.put(self.last)
        elif final == "m":
            self.sgr(params)
        elif final == "r":
            self.to(0, 0)
        else:
            self.fail(f"CSI {params}{final}")

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    return
                nxt = chr(data[i + 1])
                if nxt == "[":
                    j = i + 2
                    while j < len(data) and not (0x40 <= data[j] <= 0x7E):
                        j += 1
                    if j >= len(data):
                        self.pending = data[i:]
                        return
                    body = data[i + 2:j].decode("latin-1")
                    private = body[:1] if body[:1] in "?>=<" and body else ""
                    self.csi(private, body[len(private):], chr(data[j]))
                    i = j + 1
                    continue
                if nxt in "()":
                    if i + 2 >= len(data):
                        self.pending = data[i:]
                        return
                    self.g[0 if nxt == "(" else 1] = chr(data[i + 2])
                    i += 3
                    continue
                if nxt == "]":  # an operating system command, to BEL or ST
                    j = i + 2
                    while j < len(data) and data[j] != 7 and data[j:j + 2] != b"\x1b\\":
                        j += 1
                    if j >= len(data):
                        self.pending = data[i:]
                        return
                    i = j + (1 if data[j] == 7 else 2)
                    continue
                if nxt == "M":
                    if self.row == 0:
                        self.fail("a reverse scroll")
                    self.to(self.row - 1, self.column)
                elif nxt == "7":
                    self.saved = (self.row, self.column)
                elif nxt == "8":
                    self.to(*self.saved)
                elif nxt == "E":
                    self.to(self.row, 0)
                    self.down()
                elif nxt in "=>":
                    pass
                else:
                    self.fail(f"ESC {nxt}")
                i += 2
                continue
            if b == 0x0D:
                self.to(self.row, 0)
            elif b == 0x0A:
                self.wrap = False
                self.down()
            elif b == 0x08:
                if self.wrap or self.column == 0:
                    self.fail("a backspace from the margin")
                self.to(self.row, self.column - 1)
            elif b == 0x0E:
                self.shift = 1
            elif b == 0x0F:
                self.shift = 0
            elif b < 0x20 or b == 0x7F:
                if b not in (0x07, 0x00):
                    self.fail(f"control {b}")
            elif self.utf8 and b >= 0x80:
                length = 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    self.pending = data[i:]
                    return
                self.put(data[i:i + length].decode("utf-8", "replace"))
                i += length
                continue
            else:
                ch = chr(b)
                self.put("ACS:" + ch if self.acs() and 0x5F <= b <= 0x7E else ch)
            i += 1


def append_sgr(out, sgr):
    """The encoder's joining of SGR sequences with numbers ("\\e[31m" "\\e[42m": "\\e[31;42m")."""
    m = re.fullmatch(rb"\x1b\[([0-9;]+)m", sgr)
    start = out.rfind(b"\x1b[")
    if m and start >= 0 and re.fullmatch(rb"\x1b\[[0-9;]+m", out[start:]):
        return out[:-1] + b";" + m.group(1) + b"m"
    return out + sgr


def _join(parts):
    out = b""
    for p in parts:
        out = append_sgr(out, p)
    return out


class Search:
    """The shortest frame from one model to the screen another shows."""

    def __init__(self, caps, utf8, line_feed_returns=False):
        self.caps = caps
        self.utf8 = utf8
        self.lf_returns = line_feed_returns
        smacs, rmacs = caps["smacs"], caps["rmacs"]
        self.smacs, self.rmacs = smacs, rmacs

    # ---- what a string does to the line-drawing set (the model's word for it)
    def acs_after(self, s, acs):
        m = Model(self.utf8)
        m.g = ["B", "0"] if self.smacs == b"\x0e" else ["B", "B"]
        if acs:
            m.feed(self.smacs)
        m.feed(s)
        return 1 if m.acs() else 0

    def glyph_bytes(self, glyph):
        """Bytes of a cell's glyph and the set it needs (1 line drawing, 0 normal, None either)."""
        if glyph.startswith("ACS:"):
            return glyph[4:].encode("latin-1"), 1
        data = glyph.encode("utf-8" if self.utf8 else "latin-1", "replace")
        if len(data) == 1 and 0x5F <= data[0] <= 0x7E:
            return data, 0
        return data, None

    def write(self, row, start, end, look, acs, prev=None):
        """Writing cells [start, end) of `row` as the target has them, in `look`: the shortest
        bytes by the set they end in, or {} where a cell is in another look."""
        cells = self.target
        best = {acs: b""}
        for c in range(start, end):
            cell = cells[row * COLUMNS + c]
            if shown(cell) != shown((cell[0],) + look):
                return {}
        # by position: {set: bytes}
        table = [dict() for _ in range(end - start + 1)]
        table[0] = best
        rep = self.caps.get("rep")
        for i in range(end - start):
            if not table[i]:
                continue
            c = start + i
            data, need = self.glyph_bytes(cells[row * COLUMNS + c][0])
            for s, out in table[i].items():
                opts = []
                if need is None or need == s:
                    opts.append((s, out + data))
                if need == 1 and s == 0:
                    opts.append((1, out + self.smacs + data))
                if need == 0 and s == 1 and self.rmacs:
                    opts.append((0, out + self.rmacs + data))
                if need is None and self.smacs and self.rmacs:
                    opts.append((1 - s, out + (self.smacs if s == 0 else self.rmacs) + data))
                for s2, o in opts:
                    if s2 not in table[i + 1] or len(o) < len(table[i + 1][s2]):
                        table[i + 1][s2] = o
                # A repeat of the character before, where it is one byte and the same.
                before = cells[row * COLUMNS + c - 1][0] if i > 0 else prev
                if rep and before is not None and len(data) == 1 and before == cells[
                        row * COLUMNS + c][0] and (need is None or need == s):
                    k = 1
                    while i + k < end - start and cells[row * COLUMNS + c + k][0] == before:
                        k += 1
                    for m in range(1, k + 1):
                        o = out + rep[m]
                        if s not in table[i + m] or len(o) < len(table[i + m][s]):
                            table[i + m][s] = o
        return table[end - start]

    def looks(self, a, acs, b):
        """Ways from look `a` to `b`: {set: bytes}."""
        caps = self.caps
        res = {}

        def offer(parts, acs_out):
            s = _join(parts)
            if acs_out not in res or len(s) < len(res[acs_out]):
                res[acs_out] = s

        if a == b:
            return {acs: b""}

        def colours(fg, bg, to):
            parts = []
            if (to[0] is None and fg is not None) or (to[1] is None and bg is not None):
                if not caps["op"]:
                    return None
                parts.append(caps["op"])
                fg = bg = None
            if to[0] is not None and to[0] != fg:
                parts.append(caps["setaf"][to[0]])
            if to[1] is not None and to[1] != bg:
                parts.append(caps["setab"][to[1]])
            return parts if all(parts) else None

        names = ("bold", "blink", "rev")
        fg, bg, *attrs = a
        to_attrs = b[2:]
        if a is not None and all(t or not f for f, t in zip(attrs, to_attrs)):
            parts = [caps[n] for n, f, t in zip(names, attrs, to_attrs) if t and not f]
            col = colours(fg, bg, b)
            if all(parts) and col is not None:
                offer(parts + col, acs)
        base = [caps[n] for n, t in zip(names, to_attrs) if t]
        col = colours(None, None, b)
        if all(base) and col is not None:
            s = caps["sgr0"]
            offer([s] + base + col, self.acs_after(s, acs))
        for key, s in caps["sgr"].items():
            if tuple(bool(int(x)) for x in key[:3]) == tuple(to_attrs) and col is not None:
                offer([s] + col, self.acs_after(s, acs))
        return res

    def moves(self, frm, to, look, acs):
        """Ways from the cursor at `frm` ((row, column), or None where unknown) to `to`,
        in `look`: {set: bytes}."""
        caps = self.caps
        r2, c2 = to
        res = {}

        def offer(s, a=acs):
            if s is not None and (a not in res or len(s) < len(res[a])):
                res[a] = s

        offer(caps["cup"][r2 * COLUMNS + c2])
        if to == (0, 0):
            offer(caps["home"])
        if frm is None:
            return res
        r1, c1 = frm
        if frm == to:
            return {acs: b""}

        def along(row, x, r, a):
            """Ways along row `row` from column x to c2: [(bytes, set)]."""
            out = []
            if x == c2:
                out.append((b"", a))
            if caps["hpa"][0] is not None:
                out.append((caps["hpa"][c2], a))
            if c2 > x:
                if caps["cuf"][0] is not None:
                    out.append((caps["cuf"][c2 - x], a))
                if caps["cuf1"]:
                    out.append((caps["cuf1"] * (c2 - x), a))
                for s, b in self.write(row, x, c2, look, a).items():
                    out.append((b, s))
            if c2 < x:
                if caps["cub"][0] is not None:
                    out.append((caps["cub"][x - c2], a))
                if caps["cub1"]:
                    out.append((caps["cub1"] * (x - c2), a))
            if caps["cr"] and x != 0:
                cr = caps["cr"]
                if c2 == 0:
                    out.append((cr, a))
                else:
                    if caps["cuf"][0] is not None:
                        out.append((cr + caps["cuf"][c2], a))
                    if caps["cuf1"]:
                        out.append((cr + caps["cuf1"] * c2, a))
                    for s, b in self.write(row, 0, c2, look, a).items():
                        out.append((cr + b, s))
            return [(b, s) for b, s in out if b is not None]

        def vertical(x):
            """Ways from row r1 to r2 in column x: [(bytes, column after)]."""
            d = r2 - r1
            out = []
            if d == 0:
                return [(b"", x)]
            if caps["vpa"][0] is not None:
                out.append((caps["vpa"][r2], x))
            if d > 0:
                if caps["cud"][0] is not None:
                    out.append((caps["cud"][d], x))
                if caps["cud1"]:
                    out.append((caps["cud1"] * d, 0 if caps["cud1"] == b"\n" and self.lf_returns
                                else x))
            else:
                if caps["cuu"][0] is not None:
                    out.append((caps["cuu"][-d], x))
                for one in (caps["cuu1"], caps["ri"]):
                    if one:
                        out.append((one * -d, x))
            return [(b, c) for b, c in out if b is not None]

        for vb, x in vertical(c1):
            for b, s in along(r2, x, r2, acs):
                offer(vb + b, s)
        if r2 != r1:  # along the first row, then up or down
            for b, s in along(r1, c1, r1, acs):
                for vb, x in vertical(c2):
                    if x == c2:
                        offer(b + vb, s)
        return res

    def between(self, frm, look, acs, run):
        """From the cursor at `frm` in `look` and set `acs` to run `run` written: {set: bytes}."""
        row, col, length, to_look = run
        res = {}

        def offer(s, a):
            if a not in res or len(s) < len(res[a]):
                res[a] = s

        for order in (0, 1):
            if order == 0:
                for a1, m in self.moves(frm, (row, col), look, acs).items():
                    for a2, lk in self.looks(look, a1, to_look).items():
                        for a3, w in self.write(row, col, col + length, to_look, a2).items():
                            offer(m + lk + w, a3)
            elif look != to_look:
                for a1, lk in self.looks(look, acs, to_look).items():
                    for a2, m in self.moves(frm, (row, col), to_look, a1).items():
                        for a3, w in self.write(row, col, col + length, to_look, a2).items():
                            offer(lk + m + w, a3)
        return res

    def shortest(self, before, target):
        """The shortest bytes from model `before` to the cells `target`, and the model after
        them; None when there are too many runs to search."""
        self.target = target
        runs = []
        for r in range(ROWS):
            for c in range(COLUMNS):
                at = r * COLUMNS + c
                if shown(before.cells[at]) == shown(target[at]):
                    continue
                look = target[at][1:]
                if runs and runs[-1][0] == r and runs[-1][1] + runs[-1][2] == c and \
                        runs[-1][3] == look:
                    runs[-1][2] += 1
                else:
                    runs.append([r, c, 1, look])
        n = len(runs)
        if n == 0:
            return b"", before
        if n > 16:
            return None
        runs = [tuple(r) for r in runs]
        ends = [None if r[1] + r[2] >= COLUMNS else (r[0], r[1] + r[2]) for r in runs]
        start_pos = None if before.wrap else (before.row, before.column)
        start_acs = 1 if before.acs() else 0
        # steps[j][a] = {(k, a2): bytes}: from the end of run j (n: the start) in set a
        steps = []
        for j in range(n + 1):
            per = []
            for a in (0, 1):
                got = {}
                for k in range(n):
                    if k == j:
                        continue
                    if j == n:
                        if a != start_acs:
                            continue
                        opts = self.between(start_pos, before.look, a, runs[k])
                    else:
                        opts = self.between(ends[j], runs[j][3], a, runs[k])
                    for a2, s in opts.items():
                        got[(k, a2)] = s
                per.append(got)
            steps.append(per)
        # Every order: the fewest bytes by (runs done, last run, set).
        size = 1 << n
        cost = [INF] * (size * n * 2)
        parent = [-1] * (size * n * 2)
        for (k, a2), s in steps[n][start_acs].items():
            at = ((1 << k) * n + k) * 2 + a2
            if len(s) < cost[at]:
                cost[at] = len(s)
                parent[at] = -2 - start_acs
        lengths = [[[(k, a2, len(s)) for (k, a2), s in steps[j][a].items()] for a in (0, 1)]
                   for j in range(n)]
        for mask in range(1, size):
            base = mask * n
            for j in range(n):
                if not mask >> j & 1:
                    continue
                for a in (0, 1):
                    at = (base + j) * 2 + a
                    v = cost[at]
                    if v >= INF:
                        continue
                    for k, a2, length in lengths[j][a]:
                        if mask >> k & 1:
                            continue
                        to = ((mask | 1 << k) * n + k) * 2 + a2
                        if v + length < cost[to]:
                            cost[to] = v + length
                            parent[to] = at
        full = size - 1
        last = min(((full * n + k) * 2 + a for k in range(n) for a in (0, 1)),
                   key=lambda at: cost[at])
        path = []
        at = last
        while at >= 0:
            path.append(at)
            at = parent[at]
        start_set = -2 - at
        path.reverse()
        out = b""
        prev_j, prev_a = n, start_set
        for at in path:
            a2 = at % 2
            k = (at // 2) % n
            out += steps[prev_j][prev_a][(k, a2)]
            prev_j, prev_a = k, a2
        after = before.copy()
        after.strict = True
        after.feed(out)
        after.strict = False
        return out, after


def same_screen(a, b):
    return all(shown(x) == shown(y) for x, y in zip(a, b))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--caps":
        print(json.dumps(_caps_of(sys.argv[2])))
        sys.exit(0)
    print(__doc__)
    sys.exit(2)
