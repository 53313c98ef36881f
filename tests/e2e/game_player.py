#!/usr/bin/env python3
"""A player for the game in a tmux pane: it reads the screen as a person does (the cards by
their frames, backgrounds and words, the highlighted frame, the prompts) and answers with keys.

    game_player.py SOCKET CONFIG read         prints the hand, the cursor, the card in play
    game_player.py SOCKET CONFIG refuse       offers a card the rules refuse, prints the refusal
    game_player.py SOCKET CONFIG play-hand S  plays until "Play again?", at most S seconds

Every wait has a deadline; on a failure it prints why and the screen, and exits with status 1.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import board_reader  # noqa: E402
from board_reader import at_prompt, playable  # noqa: E402
from patience import Deadline, poll  # noqa: E402

COLOURS = {"44": "B", "42": "G", "41": "R", "43": "Y", "45": "X"}
WHITE = "97"
SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Screen:
    """One capture of the pane: rows of (character, foreground, background)."""

    def __init__(self, escaped):
        self.rows = []
        fg, bg, bold = "-", "-", False
        lines = escaped.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        for line in lines[:25]:
            cells, i = [], 0
            while i < len(line):
                m = SGR.match(line, i)
                if m:
                    codes = [int(p) for p in m.group(1).split(";") if p] or [0]
                    for code in codes:
                        if code == 0:
                            fg, bg, bold = "-", "-", False
                        elif code == 1:
                            bold = True
                        elif code == 22:
                            bold = False
                        elif 30 <= code <= 37 or 90 <= code <= 97:
                            fg = str(code)
                        elif code == 39:
                            fg = "-"
                        elif 40 <= code <= 47:
                            bg = str(code)
                        elif code == 49:
                            bg = "-"
                    i = m.end()
                    continue
                if line[i] not in "\x0e\x0f":
                    # A terminal of eight colours shows the bright ones in bold.
                    shown = str(int(fg) + 60) if bold and fg in "30 31 32 33 34 35 36 37" else fg
                    cells.append((line[i], shown, bg))
                i += 1
            self.rows.append(cells)
        if len(self.rows) == 24:
            # A window of 24 rows leaves out a blank row: row 2 of the board, or row 24 while
            # the one the title left out is still blank. The card in play (from row 19) tells.
            in_play_top = self.rows[18][67][0] if len(self.rows[18]) > 67 else " "
            self.rows.insert(23 if in_play_top == "┌" else 1, [])
        while len(self.rows) < 25:
            self.rows.append([])

    def cell(self, r, c):
        row = self.rows[r - 1]
        return row[c - 1] if c - 1 < len(row) else (" ", "-", "-")

    def text(self, r, c=1, n=80):
        return "".join(self.cell(r, c + i)[0] for i in range(n))

    def char(self, r, c):
        return self.cell(r, c)[0]

    def background(self, r, c):
        return COLOURS.get(self.cell(r, c)[2], "?")

    def highlighted(self, r, c):
        return self.cell(r, c)[1] == WHITE

    def plain(self):
        return "\n".join(self.text(r).rstrip() for r in range(1, 26))


class Pane:
    def __init__(self, socket, config):
        self.tmux = ["tmux", "-L", socket, "-f", config]

    def capture(self):
        out = subprocess.run(self.tmux + ["capture-pane", "-p", "-e", "-N", "-t", "e2e"],
                             capture_output=True, text=True, check=True).stdout
        return Screen(out)

    def send(self, *keys):
        subprocess.run(self.tmux + ["send-keys", "-t", "e2e"] + list(keys), check=True)


def fail(message, screen=None):
    print("game_player: " + message, file=sys.stderr)
    if screen is not None:
        print("--- screen:\n" + screen.plain() + "\n---", file=sys.stderr)
    sys.exit(1)


def read_board(s):
    try:
        return board_reader.read_board(s)
    except board_reader.Unreadable as e:
        fail(str(e), s)


def name(card):
    return card[0] + card[1]


def wait_for(pane, test, seconds, what):
    seen = [None]

    def capture():
        seen[0] = pane.capture()
        return seen[0] if test(seen[0]) else None

    return poll(seconds, capture) or fail("timed out waiting for " + what, seen[0])


def settled(test):
    """For wait_for: the screen once `test` holds and it has stopped changing between two looks."""
    last = [None]

    def check(s):
        still = last[0] is not None and s.plain() == last[0].plain()
        last[0] = s
        return still and test(s)

    return check


def at_prompt(s):
    return s.text(20).startswith("Your turn.") and not s.text(22).startswith("Play again?")


def steady_prompt(pane, seconds):
    """The screen once it shows the turn prompt and has stopped changing."""
    return wait_for(pane, settled(at_prompt), seconds, "the turn prompt")


def move_to(pane, cursor, slot, count):
    steps = (slot - cursor) % count
    if steps:
        pane.send(*(["Right"] * steps))


def cmd_read(pane):
    s = steady_prompt(pane, 10)
    hand, cursor, top, current = read_board(s)
    print("hand %s; cursor %d; in play %s; colour %s" %
          (" ".join(name(c) for c in hand), cursor, name(top), current))


def cmd_refuse(pane):
    s = steady_prompt(pane, 10)
    hand, cursor, top, current = read_board(s)
    refused = [i for i, card in enumerate(hand, 1) if not playable(card, top, current, hand)]
    if not refused:
        fail("every card of this hand may be played; choose another seed", s)
    slot = refused[0]
    move_to(pane, cursor, slot, len(hand))
    pane.send("Enter")
    s = wait_for(pane, lambda x: x.text(22, 1, 60).strip() != "", 5, "a refusal on row 22")
    message = s.text(22, 1, 60).strip()
    print("refused %s on %s (slot %d): %s [colour %s]" %
          (name(hand[slot - 1]), name(top), slot, message, s.cell(22, 1)[1]))
    # The turn starts over: the message goes, the hand stays, the first card is highlighted.
    s = wait_for(pane, lambda x: x.text(22, 1, 60).strip() == "" and at_prompt(x), 10,
                 "the refusal to clear")
    after, cursor, _, _ = read_board(s)
    if after != hand:
        fail("the hand changed after a refusal", s)
    if cursor != 1:
        fail("card %d is highlighted after the refusal, not card 1" % cursor, s)


def cmd_play_hand(pane, seconds):
    deadline = Deadline(seconds)
    plays = draws = passes = colours = 0
    # Ended or refused: seen at once, however briefly it shows; anything else is acted on once it
    # has stopped changing, and the computer's turns are waited out.
    over = lambda x: x.text(22).startswith("Play again?")  # noqa: E731
    refused = lambda x: "Can't play" in x.text(22) or "You must play" in x.text(22)  # noqa: E731
    while True:
        to_answer = settled(lambda x: x.text(20).startswith("What color?") or at_prompt(x))
        s = wait_for(pane, lambda x: over(x) or refused(x) or to_answer(x), 30,
                     "a question to answer")
        if over(s):
            print("hand over after %d plays, %d draws, %d passes, %d colour choices: %s" %
                  (plays, draws, passes, colours, s.text(18).strip()))
            return
        if refused(s):
            fail("the game refused a card this player found playable", s)
        if deadline.passed():
            fail("the hand did not end in %d s" % seconds, s)
        if s.text(20).startswith("What color?"):
            hand, _, _, _ = read_board(s)
            counts = {c: sum(1 for card in hand if card[0] == c) for c in "BGRY"}
            pane.send(max("BGRY", key=lambda c: counts[c]).lower())
            colours += 1
        else:
            hand, cursor, top, current = read_board(s)
            if cursor < 1:
                fail("no card is highlighted at the prompt", s)
            slot = next((i for i, card in enumerate(hand, 1)
                         if playable(card, top, current, hand)), 0)
            if slot:
                move_to(pane, cursor, slot, len(hand))
                pane.send("Enter")
                plays += 1
            elif "Play a card or Pass." in s.text(20):
                pane.send("End")
                passes += 1
            else:
                pane.send("End")
                draws += 1
        wait_for(pane, lambda x: x.plain() != s.plain(), 10, "the game to answer a key")


def main(argv):
    if len(argv) < 4:
        fail("usage: game_player.py SOCKET CONFIG read|refuse|play-hand SECONDS")
    pane = Pane(argv[1], argv[2])
    command = argv[3]
    if command == "read":
        cmd_read(pane)
    elif command == "refuse":
        cmd_refuse(pane)
    elif command == "play-hand":
        cmd_play_hand(pane, int(argv[4]) if len(argv) > 4 else 60)
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
