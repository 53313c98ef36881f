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

# The line the run ends with once the screen has gone, from the results on the screen:
# "TELVA: 1 game, you won 0 (0 points), the computer 1 (57 points)."
summary_of_results() {
  local wins totals
  read -r -a wins <<<"$(message 19 | grep -o 'won [0-9]*' | tr -d 'won' | tr '\n' ' ')"
  read -r -a totals <<<"$(message 20 | grep -o 'is [0-9]*' | tr -d 'is' | tr '\n' ' ')"
  points() { [ "$1" = 1 ] && echo "1 point" || echo "$1 points"; }
  echo "TELVA: 1 game, you won ${wins[0]} ($(points "${totals[0]}")), the computer ${wins[1]} ($(points "${totals[1]}"))."
}
# expect_summary LINE: the terminal got that line after the game, and nothing more of its kind.
expect_summary() {
  summary_sent() { [ "$(LC_ALL=C grep -ao 'TELVA: [^.]*\.' "$E2E_DIR/output")" = "$1" ]; }
  e2e_poll 5 summary_sent "$1" ||
    e2e_fail "$WHAT: the run ended with \"$(LC_ALL=C grep -ao 'TELVA: [^.]*\.' "$E2E_DIR/output")\", not \"$1\""
}

WHAT="first hand"
game_start --seed 21 --pace 0
wait_prompt
player play-hand 90
expect_results
summary=$(summary_of_results)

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
# The second game, left under way, counts for nothing.
expect_summary "$summary"
# The lifetime record after the run's line: the first game counted, the second unfinished.
lifetime_sent() { LC_ALL=C grep -aq "Lifetime against classic: [0-9]* of $1 won ([0-9]* %)\." "$E2E_DIR/output"; }
e2e_poll 5 lifetime_sent 1 || e2e_fail "$WHAT: no lifetime line after the run's"

WHAT="a hand, then n"
game_start F --seed 22 --pace 0
wait_prompt
player play-hand 90
expect_results
summary=$(summary_of_results)
e2e_keys n
ends_with 0
expect_summary "$summary"
e2e_poll 5 lifetime_sent 2 || e2e_fail "$WHAT: no lifetime line for two games"

WHAT="Esc before a game ends"
game_start F --seed 22 --pace 0
wait_prompt
e2e_keys Escape
ends_with 0
LC_ALL=C grep -aq 'TELVA: ' "$E2E_DIR/output" && e2e_fail "$WHAT: the run ended with a summary"
LC_ALL=C grep -aq 'Lifetime' "$E2E_DIR/output" && e2e_fail "$WHAT: a lifetime line without a game"
# Three runs: two games finished, two left under way.
grep -qx "classic.played 2" "$XDG_STATE_HOME/telva/stats" &&
  grep -qx "classic.unfinished 2" "$XDG_STATE_HOME/telva/stats" ||
  e2e_fail "the lifetime record holds $(cat "$XDG_STATE_HOME/telva/stats")"

echo "game hands: all checks passed"

