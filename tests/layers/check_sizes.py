#!/usr/bin/env python3
"""Fails when a function of the sources runs over 60 lines, naming each with its length.

    check_sizes.py [--most N] FOLDER...

A function's lines run from the line of its body's opening brace to the line of its closing one,
both counted. Lambdas and local classes count toward the function they stand in. Tables of data
(an initializer after "=", or a braced list in a return) are no function and are not counted
unless they stand in one.
"""

import argparse
import pathlib
import re
import sys

# What may stand between a function's closing parenthesis and its body's brace.
QUALIFIERS = re.compile(
    r"\)\s*(?:(?:const|volatile|noexcept(?:\s*\([^()]*\))?|override|final|mutable|constexpr|"
    r"&&|&|try)\s*)*(?:->\s*[^{};=]+)?\s*$",
    re.S,
)
SCOPE_HEAD = re.compile(r"\b(?:namespace|extern\s*\"C\"|extern)\b[^;{}()]*$", re.S)
CLASS_HEAD = re.compile(r"(?:^|[\s;{}>])(?:class|struct|union|enum(?:\s+class)?)\b[^;{}()=]*$", re.S)
CONTROL = re.compile(r"\b(?:if|for|while|switch|catch)\s*\(")


def blank_out(text: str) -> str:
    """The text with comments, strings, characters and preprocessor lines made blanks, the
    newlines kept, so that braces in them do not count and lines keep their numbers."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        at_line_start = c == "\n"
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i + 1 : i + 2].isalnum():
                out.append(" ")  # a digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j, n - 1) + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_function_head(head: str) -> bool:
    """Whether the text before a brace, at namespace or class level, is a function's head:
    ... ) [qualifiers] [-> type], or a constructor's ... ) : member(x), member{y}."""
    head = head.strip()
    if not head or head.endswith("=") or SCOPE_HEAD.search(head) or CLASS_HEAD.search(head):
        return False
    if QUALIFIERS.search(head):
        return True
    # A constructor's initializer list: the last ") :" that is no "::", then members.
    m = re.search(r"\)\s*:(?!:)(.*)$", head, re.S)
    return bool(m) and re.fullmatch(r"[\s\w:<>,]*(?:[\w>]\s*(?:\([^;]*\)|\{[^;]*\})[\s,]*)*", m.group(1)) is not None


def long_functions(path: pathlib.Path, most: int):
    code = blank_out(path.read_text(encoding="utf-8"))
    # Each open brace: (kind, line, name). Kinds: scope (namespace, class), function, other.
    stack = []
    head_start = 0
    line = 1
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c == "{":
            in_function = any(kind == "function" for kind, _, _ in stack)
            head = code[head_start:i]
            if in_function:
                kind = "other"
            elif SCOPE_HEAD.search(head.strip()) or CLASS_HEAD.search(head.strip()):
                kind = "scope"
            elif is_function_head(head) and not CONTROL.search(head):
                kind = "function"
            else:
                kind = "other"
            name = re.findall(r"([~\w:]+)\s*\(", head)
            stack.append((kind, line, name[0] if name else "?"))
            head_start = i + 1
        elif c == "}":
            if stack:
                kind, start, name = stack.pop()
                if kind == "function" and line - start + 1 > most:
                    yield start, name, line - start + 1
            head_start = i + 1
        elif c == ";":
            head_start = i + 1


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--most", type=int, default=60)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    found = 0
    checked = 0
    for folder in args.folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".hpp"):
                continue
            checked += 1
            for start, name, lines in long_functions(path, args.most):
                print(f"{path}:{start}: {name} is {lines} lines long (at most {args.most})")
                found += 1
    if checked == 0:
        print("check_sizes: no sources found", file=sys.stderr)
        return 2
    if found:
        print(f"{found} function(s) over {args.most} lines: split them into steps")
        return 1
    print(f"{checked} files, no function over {args.most} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
