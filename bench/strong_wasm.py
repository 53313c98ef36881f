#!/usr/bin/env python3
"""The strong computer's decisions natively and as the page's WebAssembly under node: the same
seeded hands of strong against classic (bench/strong_bench.cpp), the time of strong's choose()
calls in each, and their ratio beside its limit. The two must make the same decisions (the same
signature), or the figures compare nothing.

    bench/strong_wasm.py NATIVE_STRONG_BENCH NODE STRONG_BENCH_JS [HANDS] [ROUNDS]

Each round runs both, one after the other; the fastest round counts for each, since other work
on the machine only ever adds time. Those rounds are of fixed work (no deadline), so that both
make the same decisions. Then one round of each with the game's deadline on (80 ms a decision)
gives the thinking times a player meets: the slowest of them counts, not the fastest, since
that is what a move waits for on a loaded machine.
"""

import re
import subprocess
import sys

LIMIT = 1.3
# The thinking time of one move: at the 99th percentile of a game's moves, and the longest on
# the hardest hands the bench makes.
MOVE_LIMIT_MS, HARDEST_LIMIT_MS = 100, 250
LINE = re.compile(r"strong's decisions: (\d+) in ([0-9.]+) s .*signature ([0-9a-f]+)")
MOVES = re.compile(r"in those hands: 99th percentile ([0-9.]+) ms, longest ([0-9.]+) ms")
HARDEST = re.compile(r"(\d+) hands of 28 wild and word cards: 99th percentile ([0-9.]+) ms, "
                     r"longest ([0-9.]+) ms")


DEADLINE_MS = 80


def run(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    m, moves, hardest = LINE.search(out), MOVES.search(out), HARDEST.search(out)
    if not (m and moves and hardest):
        raise SystemExit("strong_wasm: no figures in the output of %s:\n%s" % (command[0], out))
    think = (float(moves.group(1)), float(moves.group(2)), int(hardest.group(1)),
             float(hardest.group(2)), float(hardest.group(3)))
    return int(m.group(1)), float(m.group(2)), m.group(3), think


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    native, node, js = sys.argv[1:4]
    hands = sys.argv[4] if len(sys.argv) > 4 else "200"
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    args = ["--hands", hands, "--seed", "1"]
    times = {"native": [], "wasm": []}
    thinking = {}
    seen = set()
    decisions = 0
    for _ in range(rounds):
        for kind, command in (("native", [native] + args), ("wasm", [node, js] + args)):
            decisions, seconds, signature, think = run(command)
            times[kind].append(seconds)
            if seconds == min(times[kind]):
                thinking[kind] = think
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
    for kind, name in (("native", "native"), ("wasm", "WebAssembly in node")):
        p99, longest, positions, hard99, hardest = thinking[kind]
        print("  thinking, %s, fixed work: a move at the 99th percentile %.1f ms (limit %d ms), "
              "the longest %.1f ms; %d hands of 28 wild and word cards: 99th percentile %.1f ms, "
              "the longest %.1f ms (limit %d ms)" % (name, p99, MOVE_LIMIT_MS, longest, positions,
                                                    hard99, hardest, HARDEST_LIMIT_MS))
    bounded = args + ["--deadline", str(DEADLINE_MS)]
    for name, command in (("native", [native] + bounded),
                          ("WebAssembly in node", [node, js] + bounded)):
        _, _, _, (p99, longest, positions, hard99, hardest) = run(command)
        print("  thinking, %s, with the game's %d ms deadline: a move at the 99th percentile %.1f "
              "ms, the longest %.1f ms; %d hands of 28 wild and word cards: 99th percentile %.1f "
              "ms, the longest %.1f ms" % (name, DEADLINE_MS, p99, longest, positions, hard99,
                                           hardest))


if __name__ == "__main__":
    main()
