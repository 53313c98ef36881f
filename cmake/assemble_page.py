#!/usr/bin/env python3
"""Puts the page together as one file: the shell (web/shell.html) with the game's WebAssembly where
it says {{{ WASM }}}, deflated (zlib's format, which the browser's DecompressionStream inflates)
and in pieces of base64 that the page inflates and compiles as it reads them, and Emscripten's
JavaScript where it says {{{ SCRIPT }}}. Deflated, the module takes a third of the room.

    assemble_page.py SHELL_HTML MODULE_JS OUTPUT_HTML   (the WebAssembly is MODULE_JS's .wasm)
"""

import base64
import pathlib
import re
import sys
import zlib

# Base64 characters a piece: a whole number of 3-byte groups, so each piece decodes alone.
PIECE = 64 * 1024
HOLDER = '<script type="application/octet-stream">%s</script>'
HAND_OVER = "<script>telvaModule.take(document.currentScript.previousElementSibling)</script>"


def lean(page):
    """The shell less what only its reader needs: the indentation, blank lines, the script's
    comment lines and the style sheet's comments. (The shell keeps no line of a string or a
    <pre> that would miss them.)"""
    head, style, rest = re.split(r"(?s)(<style>.*?</style>)", page, maxsplit=1)
    style = re.sub(r"(?s)/\*.*?\*/", "", style)
    lines = (line.strip() for line in (head + style + rest).split("\n"))
    return "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"


def main():
    shell, module_js, output = (pathlib.Path(a) for a in sys.argv[1:4])
    page = lean(shell.read_text(encoding="utf-8"))
    script = module_js.read_text(encoding="utf-8")
    wasm = base64.b64encode(zlib.compress(module_js.with_suffix(".wasm").read_bytes(), 9)).decode(
        "ascii")
    for mark in ("{{{ WASM }}}", "{{{ SCRIPT }}}"):
        if page.count(mark) != 1:
            raise SystemExit("assemble_page: %s must hold %s once" % (shell, mark))
    # Inline, the script ends at the first "</script" whatever it is inside.
    if "</script" in script.lower():
        raise SystemExit("assemble_page: %s holds </script" % module_js)
    pieces = "\n".join(HOLDER % wasm[at:at + PIECE] + HAND_OVER
                        for at in range(0, len(wasm), PIECE))
    page = page.replace("{{{ WASM }}}", pieces).replace("{{{ SCRIPT }}}",
                                                      "<script>\n" + script + "\n</script>")
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
