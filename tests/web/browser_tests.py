#!/usr/bin/env python3
"""The game's page in headless Chromium, opened from disk (file://): it reads the grid through
the page's read-only window.telva and types real key events through the DevTools protocol.

    browser_tests.py CHECK --page telva.html --fault-page telva_fault.html
                     --screens NODE SCREENS_JS [--screenshot PNG]

CHECK is one of title_and_board, keys, hands, endings, address, idle. Every wait has a deadline;
a failure prints why and the grid, and exits with status 1.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser import BrowserError, Page  # noqa: E402
import board_reader  # noqa: E402
from board_reader import at_prompt, playable, slot_corner  # noqa: E402

COLOURS = {1: "B", 2: "G", 4: "R", 6: "Y", 5: "X"}
WHITE = 15


class Failure(Exception):
    pass


LAST_GRID = [None]  # the last grid read, printed with a failure


# ---- the grid as the page shows it ------------------------------------------------------------
class Grid:
    """One reading of window.telva.cells(): 25 rows of [PC code, fg, bg, character]."""

    def __init__(self, cells):
        self.cells = cells

    def cell(self, r, c):
        return self.cells[r - 1][c - 1]

    def text(self, r, c=1, n=80):
        return "".join(self.cells[r - 1][c - 1 + i][3] for i in range(n))

    def char(self, r, c):
        return self.cells[r - 1][c - 1][3]

    def background(self, r, c):
        return COLOURS.get(self.cells[r - 1][c - 1][2], "?")

    def highlighted(self, r, c):
        return self.cells[r - 1][c - 1][1] == WHITE

    def codes(self):
        return [[[cell[0], cell[1], cell[2]] for cell in row] for row in self.cells]

    def plain(self):
        return "\n".join(self.text(r).rstrip() for r in range(1, 26))

    def __eq__(self, other):
        return isinstance(other, Grid) and self.cells == other.cells


def read_board(g):
    try:
        return board_reader.read_board(g)
    except board_reader.Unreadable as e:
        raise Failure(str(e))


# ---- the page under test ----------------------------------------------------------------------
class Game:
    def __init__(self, page, url):
        self.page = page
        self.url = url
        self.wait_for(lambda: self.page.evaluate(
            "typeof telva !== 'undefined' && telva.state() !== 'loading'"), 20,
            "the page to start the game")

    def state(self):
        return self.page.evaluate("telva.state()")

    def grid(self):
        LAST_GRID[0] = Grid(self.page.evaluate("telva.cells()"))
        return LAST_GRID[0]

    def wait_for(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        while True:
            value = test()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.05)

    def wait_grid(self, test, seconds, what):
        return self.wait_for(lambda: (lambda g: g if test(g) else None)(self.grid()), seconds, what)

    def steady(self, test, seconds, what):
        """The grid once `test` holds and it has stopped changing."""
        previous = [None]

        def check():
            g = self.grid()
            ok = test(g) and previous[0] is not None and g == previous[0]
            previous[0] = g
            return g if ok else None

        return self.wait_for(check, seconds, what)

    def prompt(self, seconds=15):
        return self.steady(at_prompt, seconds, "the turn prompt")

    def keys(self, *names, **modifiers):
        for name in names:
            self.page.key(name, **modifiers)

    def move_to(self, cursor, slot, count):
        self.keys(*(["ArrowRight"] * ((slot - cursor) % count)))

    def play_hand(self, seconds=120):
        """Plays by the rules from the cells until "Play again?"; returns the grid there."""
        deadline = time.monotonic() + seconds
        while True:
            if time.monotonic() > deadline:
                raise Failure("the hand did not end in %d s" % seconds)
            g = self.steady(lambda x: at_prompt(x) or x.text(22).startswith("Play again?")
                            or x.text(20).startswith("What color?"), 30, "a question to answer")
            if g.text(22).startswith("Play again?"):
                return g
            if "Can't play" in g.text(22) or "You must play" in g.text(22):
                raise Failure("the game refused a card this player found playable")
            hand, cursor, top, current = read_board(g)
            if g.text(20).startswith("What color?"):
                counts = {c: sum(1 for card in hand if card[0] == c) for c in "BGRY"}
                self.keys(max("BGRY", key=lambda c: counts[c]).lower())
            else:
                if cursor < 1:
                    raise Failure("no card is highlighted at the prompt")
                slot = next((i for i, card in enumerate(hand, 1)
                             if playable(card, top, current, hand)), 0)
                if slot:
                    self.move_to(cursor, slot, len(hand))
                    self.keys("Enter")
                else:
                    self.keys("End")
            self.wait_grid(lambda x: x != g, 10, "the game to answer a key")

    def lit(self, r, c):
        """How bright the canvas is over the cell at (r, c): the sum of its pixels' colours."""
        return self.page.evaluate(
            "(() => { const s = telva.cellSize(), c = document.getElementById('screen');"
            " const px = c.getContext('2d').getImageData(%d * s[0], %d * s[1], s[0], s[1]).data;"
            " let lit = 0; for (let i = 0; i < px.length; i += 4) lit += px[i] + px[i + 1] +"
            " px[i + 2]; return lit; })()" % (c - 1, r - 1))

    def console_problems(self):
        self.page.pump(0.1)
        return [(level, text) for level, text in self.page.console
                if level in ("error", "warning", "exception", "assert")]

    def expect_clean_console(self):
        problems = self.console_problems()
        if problems:
            raise Failure("the browser console has problems: %s" % problems)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def scripted_screens(args, seed, *game_args):
    command = [args.screens[0], args.screens[1], str(seed)] + list(game_args)
    out = subprocess.run(command, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise Failure("the scripted screens did not run: " + out.stderr)
    return json.loads(out.stdout)


def first_difference(g, want):
    have = g.codes()
    for r in range(25):
        for c in range(80):
            if have[r][c] != want[r][c]:
                return "row %d column %d is %s, the scripted screen has %s" % (
                    r + 1, c + 1, have[r][c], want[r][c])
    return "none"


def open_page(args, query, html=None, **size):
    page = Page(pathlib.Path(html or args.page).resolve().as_uri() + query, **size)
    try:
        return page, Game(page, query)
    except Exception:
        page.close()
        raise


# ---- the checks -------------------------------------------------------------------------------
def check_title_and_board(args):
    want = scripted_screens(args, 7)
    page, game = open_page(args, "?seed=7")
    with page:
        game.wait_grid(lambda g: g.codes() == want["title"], 8, "the title, cell for cell")
        print("title: the same as the scripted screen, %.0f ms after the page began to load" %
              page.evaluate("telva.firstPresentMs()"))
        try:
            game.wait_grid(lambda g: g.codes() == want["board"], 25, "the first board")
        except Failure:
            raise Failure("the first board differs: " + first_difference(game.grid(),
                                                                         want["board"]))
        print("first board: the same as the scripted screen")
        # The grid keeps the PC screen's proportions at any window size, and fits the window.
        for width, height in ((1600, 900), (700, 640), (1000, 300)):
            page.resize(width, height)
            time.sleep(0.2)
            w, h = page.evaluate("telva.cellSize()")
            box = page.evaluate("(() => { const r = document.getElementById('screen')"
                                ".getBoundingClientRect(); return [r.width, r.height]; })()")
            expect(abs(h / w - 16 / 9) < 0.12, "cells of %s x %s at %dx%d" % (w, h, width, height))
            expect(box[0] <= width and box[1] <= height,
                   "a grid of %s does not fit a window of %dx%d" % (box, width, height))
            expect(box[0] >= 0.9 * width or box[1] >= 0.8 * (height - 40),
                   "a grid of %s leaves most of a %dx%d window empty" % (box, width, height))
            expect(game.grid().codes() == want["board"], "resizing changed the cells")
        print("layout: 9 by 16 cells that fit the window at three sizes")
        # Taller than wide, the page shows the phone layout instead; wide again, the grid.
        page.resize(640, 700)
        game.wait_for(lambda: page.evaluate("telva.layout()") == "phone", 5,
                      "the phone layout in a window taller than wide")
        page.resize(1000, 640)
        game.wait_for(lambda: page.evaluate("telva.layout()") == "grid", 5,
                      "the grid again in a wide window")
        expect(game.grid().codes() == want["board"], "the layouts' change changed the cells")
        print("layout: the phone layout at 640x700, the grid again at 1000x640")
        game.expect_clean_console()


def check_keys(args):
    page, game = open_page(args, "?seed=5&pace=0.3")
    with page:
        page.evaluate("window.seen = []; document.addEventListener('keydown', "
                      "(e) => window.seen.push([e.key, e.defaultPrevented]))")
        g = game.prompt()
        hand, cursor, top, current = read_board(g)
        expect(cursor == 1 and len(hand) == 7, "the first prompt: cursor %d, %d cards" %
               (cursor, len(hand)))

        # Cursor moves: the arrows, with the wrap from the first card to the last.
        for key, want in (("ArrowRight", 2), ("ArrowLeft", 1), ("ArrowLeft", 7),
                          ("ArrowDown", 7), ("ArrowUp", 7), ("ArrowRight", 1)):
            before = game.grid()
            game.keys(key)
            g = game.steady(lambda x: x != before or want == read_board(before)[1], 5,
                            "the cursor to move on " + key)
            moved = read_board(g)[1]
            expect(moved == want, "%s put the cursor on card %d, not %d" % (key, moved, want))
            if key == "ArrowRight" and want == 2:
                sent = page.evaluate("telva.lastPresentCells()")
                expect(0 < sent <= 48, "a cursor move sent %d cells, not only the two frames" %
                       sent)
        print("cursor: moves and wraps; a move sends only the cells of the two frames")

        # A card the rules refuse: the beep, the reason on row 22, and the turn starts over.
        refused = [i for i, card in enumerate(hand, 1) if not playable(card, top, current, hand)]
        expect(refused, "every card of this hand may be played; choose another seed")
        game.move_to(1, refused[0], len(hand))
        tones_before = len(page.evaluate("telva.tones()"))
        game.keys("Enter")
        g = game.wait_grid(lambda x: x.text(22, 1, 60).strip() != "", 5, "a refusal on row 22")
        reason = g.text(22, 1, 60).strip()
        expect(reason.startswith("Can't play") or reason.startswith("You must play"),
               "the refusal reads " + reason)
        tones = page.evaluate("telva.tones()")[tones_before:]
        expect([t["freqHz"] for t in tones] == [440], "the refusal sounded %s" % tones)
        g = game.steady(lambda x: x.text(22, 1, 60).strip() == "" and at_prompt(x), 10,
                        "the refusal to clear")
        after, cursor, _, _ = read_board(g)
        expect(after == hand and cursor == 1, "after the refusal: %s, cursor %d" % (after, cursor))
        print("refusal: \"%s\", a 440 Hz beep, the same hand with the first card highlighted" %
              reason)

        # Draw, then pass.
        game.keys("End")
        g = game.steady(lambda x: "Play a card or Pass." in x.text(20), 10, "the prompt to pass")
        drawn, _, _, _ = read_board(g)
        expect(len(drawn) == 8 and drawn[:7] == hand, "after the draw the hand is %s" % drawn)
        game.keys("End")
        game.wait_grid(lambda x: "Passing" in x.text(20), 5, "\"Passing\"")
        g = game.prompt(30)
        print("draw and pass: an eighth card, the prompt to pass, \"Passing\", the next turn")

        # The help page, and any key back to the board.
        board = game.grid()
        game.keys("?")
        help_page = game.steady(lambda x: "Toggle Sound mode" in x.plain(), 5, "the help page")
        game.keys("x")
        back = game.steady(at_prompt, 5, "the board after the help page")
        expect(read_board(back)[0] == read_board(board)[0], "the hand changed over the help page")
        expect(help_page != board, "the help page did not replace the board")
        print("help: the help page, and a key back to the same hand")

        # Keys the game ignores leave the board alone; the browser keeps its shortcuts and Tab.
        page.evaluate("window.seen.length = 0")
        before = game.grid()
        presents = page.evaluate("telva.presents()")
        game.keys("x", "Tab", "F1", "Delete")
        game.keys("a", ctrl=True)
        time.sleep(0.5)
        expect(game.grid() == before, "an ignored key changed the board")
        seen = {key: prevented for key, prevented in page.evaluate("window.seen")}
        expect(seen == {"x": True, "Tab": False, "F1": False, "Delete": True, "a": False},
               "what the page did with the browser's keys: %s" % seen)
        print("ignored keys: no change on the board (%d presents before, %d after); the browser "
              "keeps Tab, F1 and Ctrl+A" % (presents, page.evaluate("telva.presents()")))

        # S: the prompt beeps on, with a tone the page could sound after the first key.
        tones_before = len(page.evaluate("telva.tones()"))
        game.keys("s")
        game.wait_grid(lambda x: x.text(25).startswith("SOUND prompt ON"), 5, "SOUND prompt ON")
        tones = page.evaluate("telva.tones()")[tones_before:]
        expect(tones and tones[0]["freqHz"] == 220 and abs(tones[0]["seconds"] - 1 / 18.2) < 1e-9
               and tones[0]["sounded"], "the sound toggle's tone: %s" % tones)
        print("sound: 220 Hz for one tick through Web Audio")
        game.expect_clean_console()


def check_hands(args):
    page, game = open_page(args, "?seed=21&pace=0")
    with page:
        for number in (1, 2):
            game.prompt()
            g = game.play_hand()
            expect(g.text(22, 1, 60).rstrip() == "Play again?  (Y, n)",
                   "row 22 reads " + g.text(22))
            expect("game" in g.text(19), "row 19 reads " + g.text(19))
            print("hand %d: %s | %s" % (number, g.text(18).strip(), g.text(19).strip()))
            if number == 1:
                game.keys("y")
                g = game.prompt()
                expect(g.text(25).startswith("Computer has  █ █ █ █ █ █ █ = 7"),
                       "the second game's row 25 reads " + g.text(25))
                expect(len(read_board(g)[0]) == 7 and g.text(18).strip() == "",
                       "the second game did not start with a fresh board")
        # No, by a click on the "n" of the question.
        click_cell(game, 22, g.text(22).index("(Y, n)") + 5)
        game.wait_for(lambda: game.state() == "closed", 5, "the run to end")
        g = game.grid()
        expect(all(cell[3] == " " for row in g.cells for cell in row),
               "the screen is not cleared: " + g.plain())
        status = page.evaluate("telva.status()")
        expect(status == "The run is over. Start a new run", "the status line reads " + status)
        link = page.evaluate("document.querySelector('#status a').href")
        expect(link.endswith("telva.html?seed=21&pace=0"), "the new run's link is " + link)
        print("a click on n: the cleared screen and \"%s\"" % status)
        game.expect_clean_console()


def check_endings(args):
    page, game = open_page(args, "?seed=3&pace=0")
    with page:
        game.prompt()
        game.keys("Escape")
        game.wait_for(lambda: game.state() == "closed", 5, "Esc to end the run")
        expect(all(cell[3] == " " for row in game.grid().cells for cell in row),
               "Esc left a screen that is not cleared")
        expect(page.evaluate("telva.status()") == "The run is over. Start a new run",
               "the status line after Esc reads " + page.evaluate("telva.status()"))
        game.keys("s")  # keys after the end go nowhere and break nothing
        game.expect_clean_console()
        print("Esc: the cleared screen and the offer of a new run")

        # Blinking text (foreground 16-31) shows and hides on a timer that runs only while
        # something blinks: here a yellow blinking X and a steady white one, as the back end
        # sends cells (index, PC code, character, fg | bg << 8).
        page.evaluate("Module.page.draw(new Uint32Array([0, 88, 88, 30, 1, 88, 88, 15]))")
        blink, steady = set(), set()
        for _ in range(10):
            blink.add(game.lit(1, 1))
            steady.add(game.lit(1, 2))
            time.sleep(0.09)
        expect(len(blink) == 2 and 0 in blink, "the blinking cell shows %s" % sorted(blink))
        expect(len(steady) == 1 and 0 not in steady, "the steady cell shows %s" % sorted(steady))
        page.evaluate("Module.page.draw(new Uint32Array([0, 88, 88, 14]))")
        time.sleep(0.3)
        shown = {game.lit(1, 1) for _ in range(5) if time.sleep(0.1) is None}
        expect(len(shown) == 1 and 0 not in shown, "the cell blinks on: %s" % sorted(shown))
        print("blink: blinking text shows and hides; steady text stays")

    # A fault in the game: the crash report on the board, its line in the console.
    page, game = open_page(args, "?seed=3&pace=0", html=args.fault_page)
    with page:
        game.prompt()
        game.keys("s")  # the sound toggle's tone is where this page's game has its fault
        game.wait_for(lambda: game.state() == "crashed", 5, "the crash report")
        report = "     Error number 6 caused this program to crash."
        g = game.grid()
        expect(any(g.text(r).rstrip() == report for r in range(1, 26)),
               "the board has no crash report: " + g.plain())
        errors = [text for level, text in game.console_problems() if level == "error"]
        expect(errors == [report + "     "], "the console has %s" % errors)
        status = page.evaluate("telva.status()")
        expect(status == "The game stopped on a fault; the report is on the board. Start a new run",
               "the status line reads " + status)
        print("a fault in the game: \"%s\" on the board and in the console" % report.strip())

    page, game = open_page(args, "?seed=3&pace=0")
    with page:
        game.prompt()
        # A fault in the page's own code (here its sound) ends the run where it can be seen.
        page.evaluate("Module.page.tone = () => { throw new Error('the speaker is on fire'); }")
        game.keys("s")
        game.wait_for(lambda: game.state() == "failed", 5, "the page to report the failure")
        status = page.evaluate("telva.status()")
        expect("the speaker is on fire" in status, "the status line reads " + status)
        expect(any("the speaker is on fire" in text for _, text in game.console_problems()),
               "the browser console has no word of the failure: %s" % page.console)
        print("a failure in the page: \"%s\", and in the console" % status)


def click_cell(game, row, column):
    """A left click in the middle of the cell at (row, column), as a player's would be."""
    w, h = game.page.evaluate("telva.cellSize()")
    left, top = game.page.evaluate("(() => { const r = document.getElementById('screen')"
                                   ".getBoundingClientRect(); return [r.left, r.top]; })()")
    game.page.click(left + (column - 0.5) * w, top + (row - 0.5) * h)


def check_mouse(args):
    page, game = open_page(args, "?seed=5&pace=0.3")
    with page:
        g = game.prompt()
        hand, _, top, current = read_board(g)
        # On a card of the hand: the card cursor moves there.
        click_cell(game, 5, 27)  # inside the third card (row 3, column 23)
        g = game.steady(lambda x: read_board(x)[1] == 3, 5, "the cursor on the third card")
        print("click on a card: the cursor moves to it")
        # On the card under the cursor: Enter, here a card the rules refuse.
        refused = [i for i, card in enumerate(hand, 1) if not playable(card, top, current, hand)]
        expect(refused, "every card of this hand may be played; choose another seed")
        r, c = slot_corner(refused[0])
        click_cell(game, r + 2, c + 4)
        game.steady(lambda x: read_board(x)[1] == refused[0], 5, "the cursor on the card")
        click_cell(game, r + 2, c + 4)
        g = game.wait_grid(lambda x: x.text(22, 1, 60).strip() != "", 5, "a refusal on row 22")
        expect(g.text(22).startswith("Can't play"), "the second click gave " + g.text(22))
        game.steady(lambda x: x.text(22, 1, 60).strip() == "" and at_prompt(x), 10,
                    "the refusal to clear")
        print("click on the highlighted card: Enter (\"%s\")" % g.text(22, 1, 60).strip())
        # On "{End}": a draw.
        g = game.grid()
        column = g.text(20).index("{End}") + 2
        click_cell(game, 20, column)
        g = game.steady(lambda x: "Play a card or Pass." in x.text(20), 10, "the prompt to pass")
        expect(len(read_board(g)[0]) == 8, "the click on {End} did not draw a card")
        print("click on {End}: a card drawn")
        # Off the board's targets, and with the right button: nothing.
        before = game.grid()
        click_cell(game, 14, 40)
        page.call("Input.dispatchMouseEvent", {"type": "mousePressed", "x": 100, "y": 80,
                                               "button": "right", "clickCount": 1})
        page.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": 100, "y": 80,
                                               "button": "right", "clickCount": 1})
        time.sleep(0.4)
        expect(game.grid() == before, "a click on nothing changed the board")
        game.expect_clean_console()

    page, game = open_page(args, "?seed=5&pace=0&mouse=off")
    with page:
        before = game.prompt()
        click_cell(game, 5, 27)
        time.sleep(0.4)
        expect(game.grid() == before, "with mouse=off a click moved the cursor")
        game.expect_clean_console()
        print("mouse=off: clicks do nothing")


def check_address(args):
    bad = {
        "?seed=abc": "telva: seed needs a whole number",
        "?colour=red": "telva: the page address has an unknown setting \"colour\"",
        "?seed=5&seed=6": "telva: the page address gives seed more than once",
        "?pace=1%3B%20rm": "telva: pace needs a number from 0 to 100",
        "?computer=weak": "telva: computer takes classic or strong",
        "?marks=yes": "telva: marks takes auto, on or off",
    }
    for query, message in bad.items():
        page, game = open_page(args, query)
        with page:
            expect(game.state() == "refused", "%s: the page is %s" % (query, game.state()))
            status = page.evaluate("telva.status()")
            expect(status.startswith(message) and status.endswith("Start with the usual settings"),
                   "%s: the status line reads %s" % (query, status))
            expect(page.evaluate("telva.presents()") == 0, query + ": a game was drawn")
            link = page.evaluate("document.querySelector('#status a').href")
            expect(link.endswith("/telva.html"), query + ": the link is " + link)
            expect(any(message in text for level, text in game.console_problems()
                       if level == "error"), query + ": no error in the console")
            print("%s: %s" % (query, status))

    # Good settings reach the game: the fast start (no key legend) on a fixed deal.
    want = scripted_screens(args, 11, "F")
    page, game = open_page(args, "?seed=11&pace=0&fast=1")
    with page:
        try:
            game.steady(lambda g: g.codes() == want["board"], 10, "the fast start's board")
        except Failure:
            raise Failure("the fast start's board differs: " +
                          first_difference(game.grid(), want["board"]))
        game.expect_clean_console()
        print("?seed=11&pace=0&fast=1: the scripted screen of a fast start with seed 11")

    # Colour marks: on puts the letters on the cards; auto leaves them off, as a page shows every
    # colour.
    for query, marks in (("?seed=5&pace=0&marks=on", "--marks=on"),
                         ("?seed=5&pace=0&marks=auto", "--marks=off")):
        want = scripted_screens(args, 5, marks)["board"]
        page, game = open_page(args, query)
        with page:
            try:
                game.steady(lambda g: g.codes() == want, 10, "the board with " + marks)
            except Failure:
                raise Failure(query + ": the board differs: " +
                              first_difference(game.grid(), want))
            letter = game.grid().cell(6, 8)[3]
            expect(letter == ("G" if marks == "--marks=on" else " "),
                   "%s: the first card's corner holds %r" % (query, letter))
            game.expect_clean_console()
        print("%s: the scripted board with %s" % (query, marks))

    # The strong computer: after a draw and a pass, the board its first move leaves, which the
    # classic computer's move would not.
    strong = scripted_screens(args, 2, "--computer=strong", "--keys=End,End")["board"]
    classic = scripted_screens(args, 2, "--computer=classic", "--keys=End,End")["board"]
    expect(strong != classic, "both computers make the same first move; choose another seed")
    page, game = open_page(args, "?seed=2&pace=0&computer=strong")
    with page:
        game.prompt()
        game.keys("End")
        game.steady(lambda g: "Play a card or Pass." in g.text(20), 10, "the prompt to pass")
        game.keys("End")
        try:
            game.steady(lambda g: g.codes() == strong, 15, "the strong computer's move")
        except Failure:
            raise Failure("the board after the strong computer's move differs: " +
                          first_difference(game.grid(), strong))
        game.expect_clean_console()
        print("?seed=2&pace=0&computer=strong: the strong computer's first move, as scripted")


def check_idle(args):
    page, game = open_page(args, "?seed=5&pace=0")
    with page:
        game.prompt()
        presents = page.evaluate("telva.presents()")
        before, start = page.metrics(), time.monotonic()
        time.sleep(3)
        after, wall = page.metrics(), time.monotonic() - start
        busy = (after["TaskDuration"] - before["TaskDuration"]) / wall
        print("waiting for a key: the page's main thread busy %.2f %% of the time" % (100 * busy))
        expect(busy < 0.05, "the page is busy %.1f %% of the time while it waits" % (100 * busy))
        expect(page.evaluate("telva.presents()") == presents, "the page repainted while idle")
        if args.screenshot:
            game.keys("ArrowRight", "ArrowRight")
            game.steady(lambda g: read_board(g)[1] == 3, 5, "the cursor on the third card")
            page.screenshot(args.screenshot)
            print("screenshot: " + args.screenshot)
        game.expect_clean_console()


def live_region_texts(page):
    """The sentences in the page's live region, as the accessibility tree holds them."""
    page.call("Accessibility.enable")
    nodes = page.call("Accessibility.getFullAXTree")["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}

    def live(n):
        return any(p["name"] == "live" and p["value"].get("value") == "polite"
                   for p in n.get("properties", []))

    regions = [n for n in nodes if live(n) and not n.get("ignored")]
    # The region itself, not the nodes inside it that inherit its politeness, nor the status
    # line (a live region of its own).
    inner = {c for n in regions for c in n.get("childIds", [])}
    tops = [n for n in regions if n["nodeId"] not in inner
            and n.get("role", {}).get("value") != "status"]
    expect(len(tops) == 1, "one polite live region for the game's sentences, not %d" % len(tops))
    def text_of(node_id):
        n = by_id.get(node_id)
        if n is None:
            return ""
        if n.get("role", {}).get("value") == "StaticText":
            return n.get("name", {}).get("value", "")
        return "".join(text_of(c) for c in n.get("childIds", []))

    return [text_of(c) for c in tops[0].get("childIds", [])]


def check_speaks(args):
    page, game = open_page(args, "?seed=5&fast=1&pace=0.2")
    with page:
        game.prompt()
        # The game area has the keys, with its focus ring showing.
        expect(page.evaluate("document.activeElement && document.activeElement.id") == "screen",
               "the game area has the keyboard focus while the game runs")
        ring = page.evaluate("getComputedStyle(document.getElementById('screen')).outlineStyle")
        expect(ring not in ("", "none"), "the focused game area shows a focus ring (%s)" % ring)
        role = page.evaluate("document.getElementById('screen').getAttribute('role')")
        expect(role == "application", "the game area takes the keys as an application (%s)" % role)

        said = game.wait_for(lambda: (lambda t: t if any(x.startswith("Your hand: 1 green Reverse")
                                                           for x in t) else None)(
            live_region_texts(page)), 10, "the hand in the live region")
        expect("Card in play: green 4. Computer holds 7 cards." in said,
               "the card in play is read out: %s" % said)
        print("live region at the first turn: %s" % " | ".join(said[-3:]))

        game.keys("ArrowRight")
        game.wait_for(lambda: "red 8, card 2 of 7." in live_region_texts(page), 10,
                      "the card under the cursor read out")
        game.keys("End")
        game.steady(lambda g: g.text(20).startswith("Your turn.") and "Play a card" in g.text(20),
                    15, "the prompt after the draw")
        game.keys("End")
        texts = game.wait_for(lambda: (lambda t: t if any(x.startswith("Computer plays ") or
                                                           x.startswith("Computer draws ")
                                                           for x in t) else None)(
            live_region_texts(page)), 30, "the computer's move in the live region")
        expect(any(x.startswith("You draw ") for x in texts) and "You pass." in texts,
               "the player's draw and pass are read out: %s" % texts)
        print("live region after the computer's move: %s" % " | ".join(texts[-4:]))
        expect(page.evaluate("telva.spoken().length") >= len(texts), "the page keeps its sentences")
        game.expect_clean_console()


CHECKS = {name[len("check_"):]: fn for name, fn in globals().items() if name.startswith("check_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--page", required=True)
    parser.add_argument("--fault-page", required=True)
    parser.add_argument("--screens", nargs=2, required=True, metavar=("NODE", "SCREENS_JS"))
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    try:
        CHECKS[args.check](args)
    except (Failure, BrowserError) as failure:
        print("browser %s: %s" % (args.check, failure), file=sys.stderr)
        if LAST_GRID[0] is not None:
            print("--- the page's grid:\n" + LAST_GRID[0].plain() + "\n---", file=sys.stderr)
        sys.exit(1)
    print("browser %s: all checks passed" % args.check)


if __name__ == "__main__":
    main()
