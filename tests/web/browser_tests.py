#!/usr/bin/env python3
"""The game's page in headless Chromium, opened from disk (file://): it reads the grid through
the page's read-only window.telva and types real key events through the DevTools protocol.

    browser_tests.py CHECK --page telva.html --fault-page telva_fault.html
                     --screens NODE SCREENS_JS [--screenshot PNG]

CHECK is one of title_and_board, loaders, keys, mouse, hands, endings, address, idle, speaks,
record, phone, phone_start_quit, landscape, offline (served over http from 127.0.0.1). Every wait has a deadline;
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
from patience import Deadline, poll, scaled, watch  # noqa: E402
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

    def looks(self):
        """What a player sees: each cell's character and colours, a blank's foreground aside
        (which shows nothing)."""
        return [[(cell[0], cell[1] if cell[0] != 32 else None, cell[2]) for cell in row]
                for row in self.cells]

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
        value = poll(seconds, test)
        if not value:
            raise Failure("timed out waiting for " + what)
        return value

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
        deadline = Deadline(seconds)
        while True:
            if deadline.passed():
                raise Failure("the hand did not end in %.0f s" % scaled(seconds))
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
    out = subprocess.run(command, capture_output=True, text=True, timeout=scaled(60))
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
        expect(not page.evaluate("document.getElementById('touch').checkVisibility()"),
               "a screen without touch shows the grid without the touch panel")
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


def check_loaders(args):
    """Each way the page has of compiling its module, opened from disk: the title and the first
    board as the scripted back end's, nothing loaded but the page, a clean console."""
    want = scripted_screens(args, 7)
    url = pathlib.Path(args.page).resolve().as_uri() + "?seed=7"
    # What each way takes away from the browser before the page starts.
    ways = (("the browser's base64 decoder, compiled as it is read", ""),
            ("the page's own decoding, compiled as it is read", "delete Uint8Array.fromBase64;"),
            ("the browser's base64 decoder, compiled in one", "delete WebAssembly.compileStreaming;"),
            ("the page's own decoding, compiled in one",
             "delete Uint8Array.fromBase64; delete WebAssembly.compileStreaming;"))
    for name, without in ways:
        with Page("about:blank") as page:
            if without:
                page.call("Page.addScriptToEvaluateOnNewDocument", {"source": without})
            page.call("Page.navigate", {"url": url})
            game = Game(page, url)
            game.wait_grid(lambda g: g.codes() == want["title"], 8, "the title by " + name)
            # A key ends the title's pause (and is taken as no command): the board comes at once.
            game.keys("x")
            game.wait_grid(lambda g: g.codes() == want["board"], 25, "the first board by " + name)
            loaded = page.evaluate("performance.getEntriesByType('resource').map(e => e.name)")
            expect(not loaded, "%s: the page loaded %s" % (name, loaded))
            game.expect_clean_console()
            print("%s: the title and the first board, nothing else loaded" % name)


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
        # Between tones the sound is at rest (suspended), and the next tone still sounds.
        resting = "!telva.tonePending() && telva.audioState() === 'suspended'"
        game.wait_for(lambda: page.evaluate(resting), 5, "the sound to rest after its tone")
        before, start = page.metrics(), time.monotonic()
        time.sleep(2)
        busy = (page.metrics()["TaskDuration"] - before["TaskDuration"]) / (time.monotonic() - start)
        tones_before = len(page.evaluate("telva.tones()"))
        game.keys("s")
        game.wait_grid(lambda x: x.text(25).startswith("SOUND prompt OFF"), 5, "SOUND prompt OFF")
        game.keys("s")
        game.wait_grid(lambda x: x.text(25).startswith("SOUND prompt ON"), 5, "SOUND prompt ON")
        tones = page.evaluate("telva.tones()")[tones_before:]
        expect(tones and tones[-1]["sounded"], "a tone after the rest: %s" % tones)
        game.wait_for(lambda: page.evaluate(resting), 5, "the sound to rest again")
        # A key without a tone leaves it at rest.
        game.keys("ArrowRight")
        time.sleep(0.5)
        expect(page.evaluate("telva.audioState()") == "suspended",
               "a key without a tone woke the sound: %s" % page.evaluate("telva.audioState()"))
        print("sound at rest between tones: suspended (main thread busy %.2f %% meanwhile), "
              "and the next tone sounds" % (100 * busy))
        # A sound that wakes late for its tone (a loaded machine) still comes to rest after it.
        page.evaluate("""
            const wake = AudioContext.prototype.resume;
            AudioContext.prototype.resume = function () {
              return new Promise(done => setTimeout(() => wake.call(this).then(done), 700));
            };""")
        for shown in ("SOUND prompt OFF", "SOUND prompt ON"):
            game.keys("s")
            game.wait_grid(lambda x: x.text(25).startswith(shown), 5, shown)
        game.wait_for(lambda: page.evaluate("telva.audioState()") == "running", 5,
                      "the sound to wake, late, for its tone")
        game.wait_for(lambda: page.evaluate(resting), 5, "the late sound to rest after its tone")
        print("sound woken late: at rest again once its tone has played")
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

        def both_shown():
            blink.add(game.lit(1, 1))
            steady.add(game.lit(1, 2))
            return len(blink) == 2 and 0 in blink

        poll(1, both_shown, step=0.09)
        expect(len(blink) == 2 and 0 in blink, "the blinking cell shows %s" % sorted(blink))
        # The steady one looked at for as long again, then: it never blinked meanwhile.
        steady.update(watch(0.9, lambda: game.lit(1, 2), step=0.09))
        expect(len(steady) == 1 and 0 not in steady, "the steady cell shows %s" % sorted(steady))
        page.evaluate("Module.page.draw(new Uint32Array([0, 88, 88, 14]))")
        time.sleep(0.3)
        shown = set(watch(0.5, lambda: game.lit(1, 1), step=0.1))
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
        "?computer=weak": "telva: computer takes classic, strong or easy",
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
    strong = scripted_screens(args, 4, "--computer=strong", "--keys=End,End")["board"]
    classic = scripted_screens(args, 4, "--computer=classic", "--keys=End,End")["board"]
    expect(strong != classic, "both computers make the same first move; choose another seed")
    page, game = open_page(args, "?seed=4&pace=0&computer=strong")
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
        print("?seed=4&pace=0&computer=strong: the strong computer's first move, as scripted")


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
        # The question names the cards that follow, in the keys' words on the grid.
        asked = "Your turn: you can play 1 green Reverse or 4 green Skip. The arrows choose a " \
                "card, Enter plays it, End draws."
        said = game.wait_for(lambda: (lambda t: t if asked in t else None)(
            live_region_texts(page)), 10, "the question in the live region")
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


# ---- the phone layout and the page on a phone -------------------------------------------------
PHONE = (390, 844)

# Every visible button of the phone layout (not those a sheet covers): its name as a screen reader reads it, its box, and
# whether it takes a tap now.
PHONE_BUTTONS_JS = """[...document.querySelectorAll('#phone button')]
  .filter((b) => b.checkVisibility() && !b.closest('[inert]'))
  .map((b) => { const r = b.getBoundingClientRect();
    return {name: b.getAttribute('aria-label') || b.textContent.trim(), x: r.left, y: r.top,
            w: r.width, h: r.height, enabled: !b.disabled}; })"""


def phone_buttons(page):
    return page.evaluate(PHONE_BUTTONS_JS)


def told(page):
    return page.evaluate("telva.told()")


def tap_button(page, name, nth=0):
    """Taps the middle of the nth visible button of that name, scrolled into view first."""
    box = page.evaluate("""(() => {
      const all = [...document.querySelectorAll('#phone button')].filter((b) => b.checkVisibility()
        && !b.closest('[inert]') && (b.getAttribute('aria-label') || b.textContent.trim()) === %s);
      const b = all[%d]; if (!b) return null;
      b.scrollIntoView({block: 'nearest'}); const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()""" % (json.dumps(name), nth))
    if box is None:
        raise Failure("no button named %r to tap" % name)
    page.tap(*box)


def expect_thumb_sized(buttons, where, smallest):
    """Every control at least 44 x 44 CSS pixels, none touching another."""
    for b in buttons:
        expect(b["w"] >= 44 and b["h"] >= 44, "%s: the control %r is %.0f x %.0f px" % (
            where, b["name"], b["w"], b["h"]))
        smallest[0] = min(smallest[0], b["w"], b["h"])
    for i, a in enumerate(buttons):
        for b in buttons[i + 1:]:
            apart = max(b["x"] - (a["x"] + a["w"]), a["x"] - (b["x"] + b["w"]),
                        b["y"] - (a["y"] + a["h"]), a["y"] - (b["y"] + b["h"]))
            expect(apart >= 6, "%s: %r and %r are %.0f px apart" % (where, a["name"], b["name"],
                                                                     apart))


def most_held(hand):
    counts = {c: sum(1 for card in hand if card.startswith(c + " "))
              for c in ("blue", "green", "red", "yellow")}
    return max(("blue", "green", "red", "yellow"), key=lambda c: counts[c])


def next_ask(game, after, seconds=30):
    """The first question told after message `after` once the layout takes the answer: its
    place in the messages, the question, and the messages so far."""
    def ready():
        messages = told(game.page)
        asks = [i for i, m in enumerate(messages) if m["type"] == "ask" and i > after]
        if not asks:
            return None
        answerable = [b for b in phone_buttons(game.page) if b["enabled"]]
        return (asks[-1], messages[asks[-1]], messages) if answerable else None
    return game.wait_for(ready, seconds, "a question the phone layout can answer")


def totals_of(messages):
    last = [m for m in messages if m["type"] == "totals"]
    return (last[-1]["you_won"], last[-1]["computer_won"], last[-1]["your_total"],
            last[-1]["computer_total"]) if last else None


def play_by_taps(game, hands, shots=None):
    """Plays by the rules from the layout until the hands' last "Play again?", by taps only:
    the first card the question allows, else Draw, then Pass; the colour held most. Returns the
    messages, the smallest control seen and the questions answered."""
    page, at, smallest, seen = game.page, -1, [1e9], set()
    while True:
        at, ask, messages = next_ask(game, at)
        question = ask["question"]
        expect_thumb_sized(phone_buttons(page), "at " + question, smallest)
        if shots and question not in seen and question in ("turn", "color", "play_again"):
            page.screenshot(os.path.join(shots, "phone-%s.png" % question.replace("_", "-")),
                            2 / 3)
        seen.add(question)
        hand = next(m["hand"] for m in reversed(messages) if m["type"] == "hand")
        if question == "play_again":
            if sum(1 for m in messages if m["type"] == "result") >= hands:
                return messages, smallest[0], seen
            tap_button(page, "Yes")
        elif question == "color":
            tap_button(page, most_held(hand).capitalize())
        else:
            answer = ask["legal"][0]
            if answer.isdigit():
                slot = int(answer)
                names = [b["name"] for b in phone_buttons(page)]
                # The nth card of that name, for a hand that holds two alike.
                tap_button(page, hand[slot - 1], hand[:slot - 1].count(hand[slot - 1]))
                expect(hand[slot - 1] in names, "the card %r has no button" % hand[slot - 1])
            else:
                tap_button(page, answer.capitalize())


def card_states(page):
    """The phone layout's card buttons as the accessibility tree holds them: name, whether they
    are announced as unavailable, and their description."""
    page.call("Accessibility.enable")
    nodes = page.call("Accessibility.getFullAXTree")["nodes"]
    hand_ids = page.evaluate("[...document.querySelectorAll('#p-hand button')].length")
    states = []
    for n in nodes:
        if n.get("ignored") or n.get("role", {}).get("value") != "button":
            continue
        props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        description = n.get("description", {}).get("value", "")
        states.append({"name": n.get("name", {}).get("value", ""),
                       "disabled": bool(props.get("disabled")), "description": description})
    # The hand's buttons are the ones described; the rest of the layout's buttons are not.
    cards = [s for s in states if s["description"]]
    expect(len(cards) == hand_ids, "%d card buttons, %d described" % (hand_ids, len(cards)))
    return cards


def check_phone(args):
    page, game = open_page(args, "?seed=6&pace=0", width=PHONE[0], height=PHONE[1], phone=True)
    with page:
        expect(page.evaluate("telva.layout()") == "phone", "a phone's screen shows the phone layout")
        expect(page.evaluate("navigator.maxTouchPoints") > 0, "the page sees a touch screen")
        # A card the rules refuse: the layout shows the game's refusal.
        at, ask, messages = next_ask(game, -1)
        hand = next(m["hand"] for m in reversed(messages) if m["type"] == "hand")
        names = {b["name"] for b in phone_buttons(page)}
        for control in ["Draw", "Pass", "Help", "Quit"] + hand:
            expect(control in names, "no button named %r: %s" % (control, sorted(names)))
        refused = [c for i, c in enumerate(hand, 1) if str(i) not in ask["legal"]]
        expect(refused, "every card of this hand may be played; choose another seed")
        # Which cards follow is announced, not only outlined: a screen reader hears the others
        # as dimmed, and the question read out names the playable ones in taps' words.
        states = card_states(page)
        expect([s["name"] for s in states] == hand, "the card buttons %s, the hand %s" % (
            [s["name"] for s in states], hand))
        for i, s in enumerate(states, 1):
            follows = str(i) in ask["legal"]
            expect(s["disabled"] == (not follows) and
                   s["description"] == ("can be played" if follows else "does not follow"),
                   "card %d %s: the screen reader hears %s" % (i, s["name"], s))
        playable_names = [hand[int(n) - 1] for n in ask["legal"] if n.isdigit()]
        spoken = game.wait_for(lambda: (lambda t: t if t and t[-1].startswith("Your turn") else
                                        None)(live_region_texts(page)), 10,
                               "the question in the live region")
        expect(spoken[-1].endswith("Tap a card, or Draw.") and
               all(name in spoken[-1] for name in playable_names) and "arrows" not in spoken[-1],
               "on the phone the question is read out in taps' words: %r" % spoken[-1])
        print("phone: the cards' states as a screen reader hears them; read out: %r" % spoken[-1])
        if refused:
            tap_button(page, refused[0])
            game.wait_for(lambda: "Can't play that card" in page.evaluate(
                "document.getElementById('p-messages').textContent") or "You must play" in
                page.evaluate("document.getElementById('p-messages').textContent"), 10,
                "the refusal among the layout's messages")
            print("a tap on %s: refused, as on the board" % refused[0])
        # Help and back, by taps.
        tap_button(page, "Help")
        game.wait_for(lambda: page.evaluate("document.getElementById('p-help-sheet').checkVisibility()"
                                            " && document.getElementById('p-back').disabled === false"),
                      10, "the help sheet")
        sheet = page.evaluate("document.getElementById('p-help-sheet').textContent")
        expect("The game in brief" in sheet, "the help sheet has the rules")
        expect("you must draw one" not in sheet and "you may draw at any time" in sheet,
               "the help sheet says the draw rule as the game plays it: %r" % sheet)
        expect_thumb_sized(phone_buttons(page), "on the help sheet", [1e9])
        if args.screenshots:
            page.screenshot(os.path.join(args.screenshots, "phone-help.png"), 2 / 3)
        told_before = len(told(page))
        tap_button(page, "Back to the game")
        game.wait_for(lambda: not page.evaluate(
            "document.getElementById('p-help-sheet').checkVisibility()"), 10, "the game again")
        expect(not [m for m in told(page)[told_before:] if m["type"] in ("play", "draw")],
               "Back to the game made a move")
        expect(page.evaluate("document.activeElement.id") == "p-help",
               "the focus is back on Help after the help sheet")
        # Help left another way (a key, as a tap on the grid of a turned phone would): the sheet
        # goes with it, and no tap on it is left to be misread.
        tap_button(page, "Help")
        game.wait_for(lambda: page.evaluate(
            "document.getElementById('p-help-sheet').checkVisibility()"), 10, "the help sheet")
        page.key("x")
        game.wait_for(lambda: not page.evaluate(
            "document.getElementById('p-help-sheet').checkVisibility()"), 10,
            "the help sheet to go with the help page")

        messages, smallest, seen = play_by_taps(game, 2, args.screenshots)
        expect({"turn", "after_draw", "color", "play_again"} <= seen,
               "the hands asked every question: %s" % sorted(seen))
        phone_totals = totals_of(messages)
        print("phone: 2 hands by taps, every question answered (%s); smallest control %.0f px;"
              " totals %s" % (", ".join(sorted(seen)), smallest, phone_totals))
        # Leaving: Quit asks first; No at "Play again?" ends the run with a link to a new one.
        tap_button(page, "No")
        game.wait_for(lambda: game.state() == "closed", 10, "the run to end")
        link = page.evaluate("(() => { const a = document.querySelector('#p-status a');"
                             " const r = a.getBoundingClientRect(); return [a.textContent,"
                             " r.width, r.height]; })()")
        expect(link[0] == "Start a new run" and link[2] >= 44, "the new run's link: %s" % link)
        game.expect_clean_console()

    # The same seed and moves on the grid, by the keys: the same scores.
    page, game = open_page(args, "?seed=6&pace=0&layout=grid")
    with page:
        for hand in range(2):
            game.play_hand()
            if hand == 0:
                game.keys("y")
        grid_totals = totals_of(told(page))
        expect(grid_totals == phone_totals, "the grid's totals %s, the phone's %s" % (
            grid_totals, phone_totals))
        print("grid: the same totals %s for the same seed and moves" % (grid_totals,))


def check_phone_start_quit(args):
    page, game = open_page(args, "?seed=5", width=PHONE[0], height=PHONE[1], phone=True)
    with page:
        # The title and the legend stand ten seconds at this pace; a tap on Start goes on, as a
        # key does on the grid.
        game.wait_for(lambda: any(b["name"] == "Start" and b["enabled"]
                                  for b in phone_buttons(page)), 5, "Start during the title")
        tap_button(page, "Start")
        next_ask(game, -1, 6)
        print("start: a tap on Start goes past the title and the legend")
        tap_button(page, "Quit")
        game.wait_for(lambda: page.evaluate("document.getElementById('p-leave').checkVisibility()"),
                      5, "the question whether to leave")
        expect_thumb_sized(phone_buttons(page), "asked whether to leave", [1e9])
        told_before = len(told(page))
        tap_button(page, "Stay")
        game.wait_for(lambda: not page.evaluate(
            "document.getElementById('p-quit-sheet').checkVisibility()"), 5, "the sheet to go")
        enabled = {b["name"] for b in phone_buttons(page) if b["enabled"]}
        expect({"Draw", "Help", "Quit"} <= enabled, "after Stay the turn's buttons: %s" % enabled)
        expect(len(told(page)) == told_before and game.state() == "running",
               "Stay changed the game")
        expect(page.evaluate("document.activeElement.id") == "p-quit", "the focus is back on Quit")
        tap_button(page, "Quit")
        tap_button(page, "Leave")
        game.wait_for(lambda: game.state() == "closed", 10, "the run to end")
        print("quit: asked first; Stay keeps the game, Leave ends the run")
        game.expect_clean_console()


TOUCH_BUTTONS_JS = """[...document.querySelectorAll('#touch button')]
  .filter((b) => b.checkVisibility())
  .map((b) => { const r = b.getBoundingClientRect();
    return {name: b.textContent.trim(), x: r.left, y: r.top, w: r.width, h: r.height,
            enabled: !b.disabled}; })"""


def touch_buttons(page):
    return page.evaluate(TOUCH_BUTTONS_JS)


def tap_touch(game, name, where, tap=True):
    """Taps the grid's touch panel's button of that name, once it takes taps; every button of
    the panel finger-sized, apart, and clear of the grid. Its buttons' names."""
    page = game.page
    buttons = game.wait_for(lambda: (lambda b: b if any(x["name"] == name and x["enabled"]
                                                         for x in b) else None)(
        touch_buttons(page)), 10, "the touch panel's %s %s" % (name, where))
    expect_thumb_sized(buttons, "the touch panel " + where, [1e9])
    grid = page.evaluate("(() => { const r = document.getElementById('screen')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()")
    for b in buttons:
        expect(b["x"] >= grid[2] or b["y"] >= grid[3] or b["x"] + b["w"] <= grid[0],
               "%s: the button %r covers the grid %s" % (where, b["name"], grid))
    b = next(x for x in buttons if x["name"] == name)
    if tap:
        page.tap(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)
    return [x["name"] for x in buttons]


def tap_cell(game, row, column):
    w, h = game.page.evaluate("telva.cellSize()")
    left, top = game.page.evaluate("(() => { const r = document.getElementById('screen')"
                                   ".getBoundingClientRect(); return [r.left, r.top]; })()")
    game.page.tap(left + (column - 0.5) * w, top + (row - 0.5) * h)


def check_landscape(args):
    page, game = open_page(args, "?seed=5&pace=0", width=PHONE[1], height=PHONE[0], phone=True)
    with page:
        expect(page.evaluate("telva.layout()") == "grid", "a phone on its side shows the grid")
        g = game.prompt()
        # A card counts its whole face: taps on the corners of two cards.
        r, c = slot_corner(3)
        tap_cell(game, r, c)
        game.steady(lambda x: read_board(x)[1] == 3, 5, "the cursor on the third card")
        r, c = slot_corner(2)
        tap_cell(game, r + 4, c + 8)
        game.steady(lambda x: read_board(x)[1] == 2, 5, "the cursor on the second card")
        print("taps on a card's corner cells: the card under the finger")
        # A whole hand by taps on the grid: the card (twice, where the cursor is elsewhere), the
        # card in play for a draw or a pass; the colour and the answer to "Play again?" by the
        # touch panel beside it.
        colours_seen = False
        deadline = Deadline(120)
        while True:
            expect(not deadline.passed(), "the hand did not end by taps")
            g = game.steady(lambda x: at_prompt(x) or x.text(22).startswith("Play again?")
                            or x.text(20).startswith("What color?"), 30, "a question")
            if g.text(22).startswith("Play again?"):
                break
            hand, cursor, top, current = read_board(g)
            if g.text(20).startswith("What color?"):
                # The letters are one cell each: the panel's buttons name the colour.
                counts = {k: sum(1 for card in hand if card[0] == k) for k in "BGRY"}
                letter = max("BGRY", key=lambda k: counts[k])
                name = {"B": "Blue", "G": "Green", "R": "Red", "Y": "Yellow"}[letter]
                names = tap_touch(game, name, 'at "What color?"')
                expect(names == ["Blue", "Green", "Red", "Yellow"], "at What color?: %s" % names)
                colours_seen = True
            else:
                # The cards of the first two rows lie clear of everything else on the board.
                slot = next((i for i, card in enumerate(hand, 1)
                             if i <= 14 and playable(card, top, current, hand)), 0)
                if slot:
                    r, c = slot_corner(slot)
                    if cursor != slot:
                        tap_cell(game, r + 2, c + 4)
                        game.steady(lambda x: read_board(x)[1] == slot, 5, "the cursor moved")
                    tap_cell(game, r + 2, c + 4)
                else:
                    tap_cell(game, 21, 72)  # the card in play: End
            game.wait_grid(lambda x: x != g, 10, "the game to answer a tap")
        # The panel offers Yes and No; the grid's Y still answers too.
        expect(tap_touch(game, "Yes", 'at "Play again?"', tap=False) == ["Yes", "No"],
               "the touch panel at Play again?")
        tap_cell(game, 22, g.text(22).index("Y") + 1)
        game.steady(lambda x: at_prompt(x), 30, "the next game after a tap on Y")
        expect(colours_seen, "the hand asked no colour; choose another seed")
        print("landscape: a whole hand played by taps on the grid and the touch panel's colour"
              " buttons, and the next one begun by a tap on Y")
        if args.screenshots:
            page.screenshot(os.path.join(args.screenshots, "landscape-turn.png"), 2 / 3)
        # Quitting: asked first; Stay keeps the game, Leave ends the run.
        tap_touch(game, "Quit", "at a turn")
        told_before = len(told(page))
        tap_touch(game, "Stay", "asked whether to leave")
        tap_touch(game, "Quit", "at a turn again")
        expect(len(told(page)) == told_before and game.state() == "running", "Stay changed the game")
        tap_touch(game, "Leave", "asked whether to leave")
        game.wait_for(lambda: game.state() == "closed", 10, "the run to end")
        expect(not page.evaluate("document.getElementById('touch').checkVisibility()"),
               "the touch panel goes with the run")
        print("landscape: Quit asks first; Stay keeps the game, Leave ends the run")
        game.expect_clean_console()


def check_offline(args):
    import http.server
    import socketserver
    import threading

    folder = os.path.dirname(os.path.abspath(args.page))
    for name in ("telva.webmanifest", "telva-sw.js", "telva-icon-192.png", "telva-icon-512.png"):
        expect(os.path.exists(os.path.join(folder, name)), "%s is not beside the page" % name)

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=folder, **k)

        def log_message(self, *a):
            pass

    server = socketserver.TCPServer(("127.0.0.1", 0), Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        page = Page(base + os.path.basename(args.page) + "?seed=5&fast=1&pace=0")
        with page:
            game = Game(page, "")
            kept = game.wait_for(lambda: page.evaluate(
                "navigator.serviceWorker.ready.then(() => caches.keys()).then((names) =>"
                " names.length ? caches.open(names[0]).then((c) => c.keys())"
                ".then((k) => k.map((r) => new URL(r.url).pathname)) : null)"), 20,
                "the service worker to keep the page")
            expect(len(kept) == 4 and "/telva.html" in kept, "the files kept: %s" % kept)
            manifest = page.evaluate("fetch('telva.webmanifest').then((r) => r.json())")
            expect(manifest["display"] == "standalone" and manifest["name"] == "TELVA",
                   "the manifest: %s" % manifest)
            sizes = {i["sizes"] for i in manifest["icons"]}
            expect({"192x192", "512x512"} <= sizes, "the icons: %s" % sizes)
            print("served: the service worker keeps %s; manifest %s, icons %s" % (
                sorted(kept), manifest["display"], sorted(sizes)))
            game.wait_for(lambda: page.evaluate("!!navigator.serviceWorker.controller"), 10,
                          "the service worker to take the page")
            # The network off, and the server gone as well.
            server.shutdown()
            server.server_close()
            page.call("Network.enable")
            page.call("Network.emulateNetworkConditions",
                      {"offline": True, "latency": 0, "downloadThroughput": -1,
                       "uploadThroughput": -1})
            page.evaluate("window.beforeReload = true")
            page.call("Page.reload")
            game.wait_for(lambda: page.evaluate(
                "!window.beforeReload && typeof telva !== 'undefined' &&"
                " telva.told().some((m) => m.type === 'ask')"), 20, "the game to start offline")
            print("offline: the reloaded page starts a game")
    finally:
        try:
            server.shutdown()
            server.server_close()
        except OSError:
            pass

    page, game = open_page(args, "?seed=5&fast=1&pace=0")
    with page:
        game.wait_for(lambda: page.evaluate("telva.told().some((m) => m.type === 'ask')"), 20,
                      "the game from disk")
        expect(page.evaluate("document.querySelector('link[rel=manifest]') === null"),
               "opened from disk the page links no manifest")
        game.expect_clean_console()
        print("from disk: no manifest, no service worker, the game as before")



def check_record(args):
    page, game = open_page(args, "?seed=6&pace=0&fast=1")
    with page:
        game.prompt()
        expect(page.evaluate("document.getElementById('record-link').hidden"),
               "a link to a record before there is one")
        game.play_hand()
        stored = page.evaluate("localStorage.getItem('telva.stats')")
        expect(stored and "\nclassic.played 1\n" in stored, "the stored record: %s" % stored)
        game.keys("y")
        game.prompt()
        game.keys("Escape")  # the second game left under way
        game.wait_for(lambda: game.state() == "closed", 10, "the run to end")
        stored = page.evaluate("localStorage.getItem('telva.stats')")
        expect("\nclassic.unfinished 1\n" in stored, "the game left is unfinished: %s" % stored)
        game.expect_clean_console()
        # The next visit shows the record under the grid from the start.
        page.call("Page.reload")
        game.wait_for(lambda: page.evaluate("typeof telva !== 'undefined' &&"
                                            " telva.state() === 'running'"), 20, "the page again")
        game.wait_for(lambda: not page.evaluate("document.getElementById('record-link').hidden"),
                      10, "the link to the record")
        page.evaluate("document.getElementById('record-link').click()")
        table = page.evaluate("document.getElementById('record').checkVisibility() &&"
                              " document.getElementById('record-table').textContent")
        expect(table and "\nclassic        1 " in table, "the record shown: %r" % table)
        expect(page.evaluate("document.activeElement.id") == "screen",
               "the keys go back to the game")
        print("record: kept in the browser across a reload and shown by the link:\n" + table)
        game.expect_clean_console()
        # A text there that is no record: kept aside under a name of its own, twice over, and a
        # new record starts.
        for junk in ("junk\n", "more junk\n"):
            page.evaluate("localStorage.setItem('telva.stats', %s)" % json.dumps(junk))
            page.call("Page.reload")
            game.wait_for(lambda: page.evaluate("typeof telva !== 'undefined' &&"
                                                " telva.state() === 'running'"), 20, "the page")
            game.prompt()
            game.keys("Escape")
            game.wait_for(lambda: game.state() == "closed", 10, "the run to end")
        kept = page.evaluate("Object.keys(localStorage).filter((k) => k.includes('.bad-'))"
                             ".sort().map((k) => localStorage.getItem(k))")
        expect(kept == ["junk\n", "more junk\n"], "the damaged texts kept: %s" % kept)
        expect("\nclassic.unfinished 1\n" in page.evaluate("localStorage.getItem('telva.stats')"),
               "a new record after the damaged one")
        warned = [t for level, t in game.console_problems() if "could not be read" in t]
        expect(len(warned) == 2, "one warning for each damaged record: %s" % warned)
        print("damaged record: kept aside twice under names of their own, a new one started")

    # Storage blocked, as a browser does when a site may keep nothing: the game plays without it.
    page = Page(pathlib.Path(args.page).resolve().as_uri() + "?seed=6&pace=0&fast=1")
    with page:
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "Object.defineProperty(window, 'localStorage', {get() {"
                  " throw new DOMException('blocked', 'SecurityError'); }});"})
        page.call("Page.reload")
        time.sleep(0.3)
        game = Game(page, "")
        game.prompt()
        game.play_hand()
        expect(page.evaluate("document.getElementById('record-link').hidden"),
               "a link to a record that cannot be kept")
        game.expect_clean_console()
        print("storage blocked: a hand played, no record, no link, a clean console")


def reload_and_wait(page, what):
    page.call("Page.reload")
    time.sleep(0.3)
    game = Game(page, "")
    game.wait_for(lambda: game.state() == "running", 20, what)
    return game


def after_draw(g):
    return g.text(20).startswith("Your turn.   Play a card or Pass.")


def phone_hand(page):
    return page.evaluate("[...document.querySelectorAll('#p-hand button')]"
                         ".map((b) => b.getAttribute('aria-label') || b.textContent.trim())")


def check_resume(args):
    # The grid: a draw, then the page closed and opened again (a reload, without its address's
    # options too): the same board at the same question, after the line that says so, and from
    # there the same game as the page never closed.
    page, game = open_page(args, "?seed=6&pace=0&fast=1")
    with page:
        game.prompt()
        game.keys("End")
        drawn = game.steady(after_draw, 15, "the prompt after the draw")
        stored = page.evaluate("localStorage.getItem('telva.run')")
        expect(stored and "\nturn player after-draw " in stored, "the run kept: %r" % stored)
        game = reload_and_wait(page, "the page again")
        back = game.wait_for(lambda: [m["text"] for m in told(page) if m["type"] == "resumed"],
                             10, "the line that says the run is taken up")
        expect(back[0].startswith("Back to your run of "), "the line: %r" % back[0])
        # Drawn afresh, the board differs from the one left behind only in the colour blanks were
        # last written in, which shows nothing.
        again = game.steady(after_draw, 15, "the same question")
        expect(again.looks() == drawn.looks(), "not the board it was closed at: " +
               first_difference(again, drawn.codes()))
        print("grid: reloaded after a draw, %s, the same board" % back[0])
        game.keys("End")
        passed = game.prompt()
        # The same moves from a page that never closed.
        page2, whole = open_page(args, "?seed=6&pace=0&fast=1&new=1")
        with page2:
            whole.prompt()
            whole.keys("End")
            whole.steady(after_draw, 15, "the prompt after the draw")
            whole.keys("End")
            expect(whole.prompt().looks() == passed.looks(), "the run taken up plays otherwise: " +
                   first_difference(passed, whole.grid().codes()))
        # At "Play again?": taken up there, with the totals, and yes deals the next game.
        end = game.play_hand()
        game = reload_and_wait(page, "the page at Play again?")
        at = game.steady(lambda g: g.text(22).startswith("Play again?"), 15, "Play again? again")
        expect(at.text(19) == end.text(19) and at.text(20) == end.text(20),
               "the totals: %r %r, not %r %r" % (at.text(19), at.text(20), end.text(19),
                                                 end.text(20)))
        game.keys("y")
        game.prompt()
        print("grid: reloaded at Play again?, the totals kept, the next game dealt")
        # The address's new=1 gives the run up once; the address loses it, so a reload takes the
        # new run up.
        page.evaluate("location.search = '?seed=9&pace=0&fast=1&new=1'")
        time.sleep(0.5)
        game = Game(page, "")
        game.prompt()
        expect("new=1" not in page.evaluate("location.search"), "new=1 kept in the address")
        fresh = page.evaluate("localStorage.getItem('telva.run')")
        expect(fresh and "\ngame 1\n" in fresh, "a new run kept: %r" % (fresh or "")[:200])
        game.expect_clean_console()
        print("grid: new=1 dealt a new run, once")

    # The phone layout: the same hand after the page is opened again.
    page, game = open_page(args, "?seed=6&pace=0&fast=1", width=PHONE[0], height=PHONE[1],
                           phone=True)
    with page:
        game.wait_for(lambda: phone_hand(page), 15, "the phone's hand")
        game.prompt()
        game.keys("End")
        game.steady(after_draw, 15, "the prompt after the draw")
        hand = game.wait_for(lambda: phone_hand(page), 5, "the phone's hand")
        game = reload_and_wait(page, "the phone page again")
        game.steady(after_draw, 15, "the same question")
        again = game.wait_for(lambda: phone_hand(page) == hand and hand, 10, "the same hand")
        expect(again == hand, "the phone's hand after the reload: %s, not %s" % (again, hand))
        game.expect_clean_console()
        print("phone: reloaded after a draw, the same hand of %d cards" % len(hand))

    # Two tabs of one browser: the run is the first's; the second keeps one of its own.
    page, game = open_page(args, "?seed=6&pace=0&fast=1")
    with page:
        game.prompt()
        first = page.evaluate("localStorage.getItem('telva.run')")
        expect(first, "the first tab keeps no run")
        page.call("Target.createTarget", {"url": pathlib.Path(args.page).resolve().as_uri()
                                          + "?seed=8&pace=0&fast=1"})
        game.wait_for(lambda: page.evaluate("localStorage.getItem('telva.run.2') !== null"), 20,
                      "the second tab's run")
        expect(page.evaluate("localStorage.getItem('telva.run')") == first,
               "the second tab wrote over the first tab's run")
        print("two tabs: the second keeps its run under telva.run.2, the first's left alone")


CHECKS = {name[len("check_"):]: fn for name, fn in globals().items() if name.startswith("check_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--page", required=True)
    parser.add_argument("--fault-page", required=True)
    parser.add_argument("--screens", nargs=2, required=True, metavar=("NODE", "SCREENS_JS"))
    parser.add_argument("--screenshot")
    parser.add_argument("--screenshots", help="a folder for the phone layout's screenshots")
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
