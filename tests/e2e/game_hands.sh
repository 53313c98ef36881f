#!/usr/bin/env bash
# Whole hands in a real terminal, played by a program that reads the hand from the screen and
# plays by the rules: the hand's results and "Play again?", yes to a second game with a fresh
# board, Esc there; and a hand answered with n. The terminal is as it was after either ending.
# Usage: game_hands.sh TELVA
. "$(dirname "$0")/game_lib.sh"
need_python

# results: the hand's results as the player left them at "Play again?".
expect_results() {
  snapshot
  grep -q '^\(You win!   Your score is\|Computer wins!   Computer.s score is\) [0-9]* points\?\.$' \
    <<<"$(message 18)" || e2e_fail "$WHAT: row 18 reads \"$(message 18)\""
  grep -q '^You have won [01] games\?\.   The computer has won [01] games\?\.$' <<<"$(message 19)" ||
    e2e_fail "$WHAT: row 19 reads \"$(message 19)\""
  grep -q "^Your total score is [0-9]*\.   Computer's total score is [0-9]*\.$" <<<"$(message 20)" ||
    e2e_fail "$WHAT: row 20 reads \"$(message 20)\""
  [ "$(message 22)" = "Play again?  (Y, n)" ] || e2e_fail "$WHAT: row 22 reads \"$(message 22)\""
  expect_colour 22 1 19 93
  # One side won this one hand: one of the two win counts is 1, the other 0.
  [ "$(grep -o 'won [01]' <<<"$(message 19)" | tr -d 'won ' | sort | tr -d '\n')" = 01 ] ||
    e2e_fail "$WHAT: not one win between the two: $(message 19)"
}

WHAT="first hand"
game_start --seed 21 --pace 0
wait_prompt
player play-hand 90
expect_results

WHAT="second game"
e2e_keys y
e2e_wait_gone "Play again?" 5
wait_prompt
expect_row 25 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
player read | grep -q '^hand \([BGRYX][0-9DRSW4]* \)\{6\}[BGRYX][0-9DRSW4]*; cursor 1; in play [BGRY][0-9];' ||
  e2e_fail "$WHAT: the player reads $(player read)"
snapshot
[ -z "$(message 18)$(message 19)$(message 22)" ] || e2e_fail "$WHAT: the last hand's results are still up"
e2e_keys Escape
ends_with 0

WHAT="a hand, then n"
game_start F --seed 22 --pace 0
wait_prompt
player play-hand 90
expect_results
e2e_keys n
ends_with 0

echo "game hands: all checks passed"
