#!/usr/bin/env python3
"""The strong computer's decisions natively and as the page's WebAssembly under node: the same
seeded hands of strong against classic (bench/strong_bench.cpp), the time of strong's choose()
calls in each, and their ratio beside its limit. The two must make the same decisions (the same
signature), or the figures compare nothing.

    bench/strong_wasm.py NATIVE_STRONG_BENCH NODE STRONG_BENCH_JS [HANDS] [ROUNDS]

Each round runs both, one after the other; the fastest round counts for each, since other work
on the machine only ever adds time.
"""

import re
import subprocess
import sys

LIMIT = 1.3
LINE = re.compile(r"strong's decisions: (\d+) in ([0-9.]+) s .*signature ([0-9a-f]+)")


def run(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    m = LINE.search(out)
    if not m:
        raise SystemExit("strong_wasm: no figures in the output of %s:\n%s" % (command[0], out))
    return int(m.group(1)), float(m.group(2)), m.group(3)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    native, node, js = sys.argv[1:4]
    hands = sys.argv[4] if len(sys.argv) > 4 else "200"
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    args = ["--hands", hands, "--seed", "1"]
    times = {"native": [], "wasm": []}
    seen = set()
    decisions = 0
    for _ in range(rounds):
        for kind, command in (("native", [native] + args), ("wasm", [node, js] + args)):
            decisions, seconds, signature = run(command)
            times[kind].append(seconds)
            seen.add(signature)
    if len(seen) != 1:
        raise SystemExit("strong_wasm: the two made different decisions (signatures %s)"
                         % ", ".join(sorted(seen)))
    n, w = min(times["native"]), min(times["wasm"])
    print("strong's decisions, %s hands against classic (%d decisions, signature %s), fastest of %d:"
          % (hands, decisions, seen.pop(), rounds))
    print("  native %.3f s (%.3f ms each), WebAssembly in node %.3f s (%.3f ms each)"
          % (n, 1000 * n / decisions, w, 1000 * w / decisions))
    print("  WebAssembly / native: %.2f x (limit %.1f x)" % (w / n, LIMIT))


if __name__ == "__main__":
    main()
