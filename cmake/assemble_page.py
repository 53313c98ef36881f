#!/usr/bin/env python3
"""Puts the page together as one file: the shell (web/shell.html) with the game's WebAssembly, in
base64, where it says {{{ WASM }}} and Emscripten's JavaScript where it says {{{ SCRIPT }}}.

    assemble_page.py SHELL_HTML MODULE_JS OUTPUT_HTML   (the WebAssembly is MODULE_JS's .wasm)
"""

import base64
import pathlib
import sys


def main():
    shell, module_js, output = (pathlib.Path(a) for a in sys.argv[1:4])
    page = shell.read_text(encoding="utf-8")
    script = module_js.read_text(encoding="utf-8")
    wasm = base64.b64encode(module_js.with_suffix(".wasm").read_bytes()).decode("ascii")
    for mark in ("{{{ WASM }}}", "{{{ SCRIPT }}}"):
        if page.count(mark) != 1:
            raise SystemExit("assemble_page: %s must hold %s once" % (shell, mark))
    # Inline, the script ends at the first "</script" whatever it is inside.
    if "</script" in script.lower():
        raise SystemExit("assemble_page: %s holds </script" % module_js)
    page = page.replace("{{{ WASM }}}", wasm).replace("{{{ SCRIPT }}}",
                                                      "<script>\n" + script + "\n</script>")
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
