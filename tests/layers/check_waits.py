#!/usr/bin/env python3
"""Every wait of the tests in a terminal and a browser goes through the shared poll (e2e_poll in
tests/e2e/lib.sh, tests/support/patience.py): a deadline of the clock times E2E_PATIENCE, so a
loaded machine slows a test down instead of failing it. This check names each wait of a test's
own: a loop that sleeps until something happens, a fixed number of tries, a deadline reckoned by
hand. A single sleep that shows nothing happens meanwhile is no poll, nor is a loop over data
(terminal types, signals) that pauses at each.

    check_waits.py FOLDER...    the .sh and .py files in them; status 1 when any wait is bare
"""

import ast
import os
import re
import sys

# The shared poll itself: its own loop is the one allowed.
SHARED = {("lib.sh", "e2e_poll"), ("patience.py", None)}

# ---- Shell ----------------------------------------------------------------------------------
SLEEPS = {"sleep", "usleep", "e2e_nap"}
WAITS = SLEEPS | {"e2e_poll", "e2e_wait_for", "e2e_wait_gone", "e2e_wait_end", "wait_prompt",
                  "timeout", "wait"}
COMMAND_START = {None, ";", "\n", "&&", "||", "|", "&", "(", "{", "!", "do", "then", "else",
                 "elif"}
TOKEN = re.compile(r"\(\(|\)\)|&&|\|\||[;&|()\n]|[^\s;&|()]+")


def shell_code(text):
    """The script with its comments, quoted text and here-documents blanked (lines kept)."""
    kept, heredoc = [], None
    for line in text.split("\n"):
        if heredoc:
            kept.append("")
            if line.strip() == heredoc:
                heredoc = None
            continue
        m = re.search(r"<<-?\s*['\"]?([A-Za-z_]+)['\"]?", line)
        if m:
            heredoc = m.group(1)
        kept.append(line)
    text = "\n".join(kept)
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "\\" and i + 1 < n:
            out.append("  " if text[i + 1] != "\n" else " \n")
            i += 2
        elif c == "'" or (c == "$" and text[i + 1:i + 2] == "'"):
            j = text.index("'", i) + 1
            end = j
            while end < n and text[end] != "'":
                end += 2 if text[end] == "\\" and c == "$" else 1
            out.append(" Q " + "\n" * text[i:end + 1].count("\n"))
            i = end + 1
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(" Q " + "\n" * text[i:j + 1].count("\n"))
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] in " \t\n;"):
            while i < n and text[i] != "\n":
                i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def shell_findings(path, name):
    code = shell_code(open(path, encoding="utf-8", errors="replace").read())
    tokens, line, last = [], 1, 0
    for m in TOKEN.finditer(code):
        line += code.count("\n", last, m.start())
        last = m.start()
        tokens.append((m.group(0), line))
    findings, loops, braces, function = [], [], [], None
    previous = None
    for k, (word, at) in enumerate(tokens):
        start = previous in COMMAND_START
        if word == "{":
            braces.append(function)
        elif word == "}" and braces:
            braces.pop()
            function = braces[-1] if braces else None
        elif (start and k + 3 < len(tokens) and tokens[k + 1][0] == "(" and tokens[k + 2][0] == ")"
              and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", word)):
            function = word
        if start and word in ("for", "while", "until"):
            loops.append({"kind": word, "line": at, "header": [], "body": False, "sleeps": False,
                          "waits": False, "breaks": False, "function": function})
        elif loops and start and word == "do" and not loops[-1]["body"]:
            loops[-1]["body"] = True
        elif loops and start and word == "done":
            loop = loops.pop()
            if (name, loop["function"]) not in SHARED:
                problem = shell_problem(loop)
                if problem:
                    findings.append((loop["line"], problem))
            if loops:
                loops[-1]["sleeps"] |= loop["sleeps"]
                loops[-1]["waits"] |= loop["waits"]
        elif loops:
            loop = loops[-1]
            if not loop["body"]:
                loop["header"].append(word)
            sleeps = start and (word in SLEEPS or (word == "read" and k + 1 < len(tokens)
                                                   and tokens[k + 1][0].startswith("-t")))
            loop["sleeps"] |= sleeps
            loop["waits"] |= sleeps or (start and word in WAITS)
            loop["breaks"] |= start and word in ("break", "return") and loop["body"]
        if word != "\n" or previous not in ("&&", "||", "|"):
            previous = word
    return findings


def shell_problem(loop):
    header = " ".join(loop["header"])
    counted = bool(re.search(r"^\(\(|\bseq\b|\{[0-9]+\.\.[0-9]+\}", header))
    if loop["kind"] in ("while", "until") and loop["sleeps"]:
        return "a loop that sleeps until something happens: wait with e2e_poll"
    if loop["kind"] == "for" and counted and loop["sleeps"]:
        return "a fixed number of tries: wait with e2e_poll, whose deadline has E2E_PATIENCE"
    if loop["kind"] == "for" and counted and loop["breaks"] and loop["waits"]:
        return "a fixed number of tries: wait with e2e_poll, whose deadline has E2E_PATIENCE"
    if loop["kind"] == "for" and loop["breaks"] and loop["sleeps"]:
        return "a loop that sleeps until something happens: wait with e2e_poll"
    return None


# ---- Python ---------------------------------------------------------------------------------
PY_WAITS = {"sleep", "select", "poll", "read_some", "read_until", "pump", "wait_for", "wait_grid",
            "steady", "watch", "wait"}


def called(node):
    if isinstance(node, ast.Call):
        f = node.func
        return f.attr if isinstance(f, ast.Attribute) else getattr(f, "id", None)
    return None


def is_clock(node):
    return called(node) in ("monotonic", "time", "perf_counter")


def counted(loop):
    iters = [loop.iter] if isinstance(loop, ast.For) else [g.iter for g in loop.generators]
    return any(called(i) == "range" for i in iters)


class PythonWaits(ast.NodeVisitor):
    def __init__(self):
        self.loops = []  # the loops around the node, in the function it is in
        self.findings = []

    def note(self, node, problem):
        self.findings.append((node.lineno, problem))

    def visit_FunctionDef(self, node):
        outer, self.loops = self.loops, []
        self.generic_visit(node)
        self.loops = outer

    visit_AsyncFunctionDef = visit_FunctionDef
    visit_Lambda = visit_FunctionDef

    def visit_loop(self, node):
        self.loops.append(node)
        self.generic_visit(node)
        self.loops.pop()
        if (isinstance(node, ast.For) and counted(node) and self.exits(node) and self.waits(node)
                and not any(called(n) == "sleep" for n in ast.walk(node))):
            self.note(node, "a fixed number of tries: wait with patience.poll")

    visit_For = visit_While = visit_ListComp = visit_SetComp = visit_GeneratorExp = visit_loop
    visit_DictComp = visit_loop

    @staticmethod
    def exits(loop):
        return any(isinstance(n, (ast.Break, ast.Return)) for n in ast.walk(loop))

    @staticmethod
    def waits(loop):
        return any(called(n) in PY_WAITS for n in ast.walk(loop))

    def visit_Call(self, node):
        if called(node) == "sleep" and self.loops:
            loop = self.loops[-1]
            if isinstance(loop, ast.While) or (isinstance(loop, ast.For) and not counted(loop)
                                               and self.exits(loop)):
                self.note(node, "a sleep in a loop of its own: wait with patience.poll")
            elif not isinstance(loop, ast.For) or counted(loop):
                self.note(node, "a fixed number of sleeps: patience.poll, or patience.watch for a"
                                " deliberate look of so long")
        self.generic_visit(node)

    def visit_BinOp(self, node):
        if isinstance(node.op, ast.Add) and (is_clock(node.left) or is_clock(node.right)):
            self.note(node, "a deadline reckoned by hand: patience.Deadline (or patience.Timer"
                            " for a deliberate wait)")
        self.generic_visit(node)

    def visit_Compare(self, node):
        if self.loops and any(is_clock(n) for n in ast.walk(node)):
            self.note(node, "a deadline reckoned by hand: patience.Deadline")
        self.generic_visit(node)


def python_findings(path):
    checker = PythonWaits()
    checker.visit(ast.parse(open(path, encoding="utf-8").read(), path))
    return checker.findings


def main(folders):
    count = 0
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if (name, None) in SHARED:
                continue
            if name.endswith(".sh"):
                found = shell_findings(path, name)
            elif name.endswith(".py"):
                found = python_findings(path)
            else:
                continue
            for line, problem in sorted(set(found)):
                print("%s:%d: %s" % (path, line, problem))
                count += 1
    if count:
        print("%d bare wait(s): tests/e2e/lib.sh and tests/support/patience.py have the poll"
              % count)
    return 1 if count else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
