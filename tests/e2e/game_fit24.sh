#!/usr/bin/env bash
# The game in a window of 80 x 24, the size most terminal windows open with: the 25-row screen
# with one blank row left out, so everything the game writes stays visible. The title, the first
# board, the help page line by line and whole hands to "Play again?" show as in 25 rows less
# that row; a resize between 24 and 25 rows during play leaves the right cells.
# Usage: game_fit24.sh TELVA
. "$(dirname "$0")/game_lib.sh"
need_python

resize() { e2e_tmux resize-window -t e2e -x 80 -y "$1"; }
# without ROW: the visible cells of a 25-row screen (from `visible`) as a window of 24 rows
# shows them when ROW is left out.
without() { awk -v h="$1" '$1 == h { next } { if ($1 > h) $1 = $1 - 1; print }'; }
# expect_fit WHAT ROW REFERENCE: the window shows the reference less row ROW, cell for cell.
expect_fit() {
  local want
  want=$(without "$2" <<<"$3")
  [ "$(visible)" = "$want" ] ||
    e2e_fail "$1 at 24 rows: $(diff <(echo "$want") <(visible) | head -8)"
}

# The reference: the same seed in 25 rows.
game_start --seed 7 --pace 1
e2e_wait_for "Version 1.6" 5
e2e_poll 5 still_for 0.2
title=$(visible)
wait_prompt
board=$(visible)
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
e2e_poll 5 still_for 0.2
help=$(visible)
help_text=$(e2e_screen)
e2e_keys Escape  # closes the page
wait_prompt
e2e_keys Escape
ends_with 0
[ -z "$(awk '$1 == 24' <<<"$title")$(awk '$1 == 2' <<<"$board")$(awk '$1 == 25' <<<"$help")" ] ||
  e2e_fail "the rows a 24-row window leaves out are not blank in 25 rows"

E2E_ROWS=24
WHAT="title"
game_start --seed 7 --pace 1
e2e_wait_for "Version 1.6" 5
e2e_poll 5 still_for 0.2
e2e_shows "TELVA needs" && e2e_fail "the size notice at 80 x 24"
[ "$(row 24)" = "     Version 1.6" ] || e2e_fail "$WHAT: row 24 is \"$(row 24)\""
expect_fit "$WHAT" 24 "$title"

WHAT="first board"
wait_prompt
# The title left out its row 24, which stays blank on the board.
expect_fit "$WHAT" 24 "$board"
[ "$(row 1)" = "                ─────      T    E    L    V    A      ─────" ] ||
  e2e_fail "$WHAT: no header on row 1"
expect_row 24 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"

WHAT="help page"
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
e2e_poll 5 still_for 0.2
expect_fit "$WHAT" 25 "$help"
for r in $(seq 1 24); do
  [ "$(row "$r")" = "$(sed -n "${r}p" <<<"$help_text" | sed 's/ *$//')" ] ||
    e2e_fail "$WHAT: row $r is \"$(row "$r")\", not \"$(sed -n "${r}p" <<<"$help_text")\""
done
expect_row 1 "The game in brief:  Play a card that matches the last card played in color or"
grep -q "Press a key to play\.$" <<<"$(row 24)" || e2e_fail "$WHAT: row 24 is \"$(row 24)\""

WHAT="board after the help page"
e2e_keys x
e2e_wait_gone "The game in brief:" 5
wait_prompt
# Row 25 of the help page was left out; the board writes it, so row 2 is left out now.
expect_fit "$WHAT" 2 "$board"

WHAT="resize to 25 rows"
resize 25
# Until the game has refitted, the screen can stand still as tmux left it: wait for the board.
shows_board() { screen_is_still && [ "$(visible)" = "$board" ]; }
e2e_poll 5 shows_board || e2e_fail "$WHAT: $(diff <(echo "$board") <(visible) | head -6)"
e2e_keys Right
moved() { snapshot; [ "$(cell 3 1 | cut -d' ' -f1)" = 37 ] && [ "$(cell 3 12 | cut -d' ' -f1)" = 97 ]; }
e2e_poll 5 moved || e2e_fail "$WHAT: Right does not move the card cursor"
moved_board=$(visible)

WHAT="resize to 24 rows"
resize 24
fits() { screen_is_still && [ "$(visible)" = "$(without 2 <<<"$moved_board")" ]; }
e2e_poll 5 fits || expect_fit "$WHAT" 2 "$moved_board"
e2e_keys Escape
ends_with 0

WHAT="whole hands"
game_start F --seed 21 --pace 0
wait_prompt
player play-hand 90
snapshot
[ "$(text_at 21 1 19)" = "Play again?  (Y, n)" ] || e2e_fail "$WHAT: row 21 is \"$(row 21)\""
grep -q '^You have won [01] games\?\.' <<<"$(row 18)" || e2e_fail "$WHAT: row 18 is \"$(row 18)\""
grep -q "^Your total score is" <<<"$(row 19)" || e2e_fail "$WHAT: row 19 is \"$(row 19)\""
e2e_keys y
e2e_wait_gone "Play again?" 5
wait_prompt
player play-hand 90
e2e_keys n
ends_with 0

echo "game fit 24: all checks passed"
