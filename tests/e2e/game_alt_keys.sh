#!/usr/bin/env bash
# Alt keys and sequences the terminal description does not know are one key each, bound to
# nothing: at the turn they neither quit nor switch anything, at the help page Alt+C closes the
# page like any key but leaves cheat mode off, at the colour prompt they name no colour and at
# "Play again?" they answer nothing. A lone Esc still quits.
# Usage: game_alt_keys.sh TELVA
. "$(dirname "$0")/game_lib.sh"
need_python

COMPUTER="Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
# odd_keys: Alt+x, Alt+c, Alt+s, Alt+n, Alt+y, Alt+b as tmux sends them and as raw bytes, an
# unknown CSI and SS3, Alt+Enter and Esc Esc.
odd_keys() {
  e2e_keys M-x M-c M-s M-n M-y M-b M-Enter
  e2e_literal $'\eC'
  e2e_literal $'\e[99~'
  e2e_literal $'\eOX'
  e2e_literal $'\e\e'
  e2e_literal $'\e[1;3A'
}
# unchanged SECONDS: the screen stays as it is for that long.
unchanged() {
  local before
  before=$(e2e_screen_escaped)
  sleep "$1"
  [ "$(e2e_screen_escaped)" = "$before" ] ||
    e2e_fail "$WHAT: the screen changed: $(diff <(echo "$before") <(e2e_screen_escaped) | head -6)"
}

WHAT="at the turn"
game_start F --seed 2 --pace 0.2
wait_prompt
board=$(visible)
odd_keys
unchanged 0.6
[ "$(visible)" = "$board" ] || e2e_fail "$WHAT: the board changed"
e2e_ended && e2e_fail "$WHAT: the game ended"

WHAT="at the help page"
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
e2e_keys M-c
e2e_wait_gone "The game in brief:" 5
wait_prompt
unchanged 0.5
expect_row 25 "$COMPUTER"
[ "$(visible)" = "$board" ] || e2e_fail "$WHAT: the board after the help page differs"
# Cheat mode is still off: from off, C C C goes on, supercheat and off again, and the computer's
# cards end as plain grey blocks; from on they would end in their colours. The end state is what
# is checked: each confirmation stands a fifth of a second at this pace, too short to be sure of
# catching on a busy machine.
computer_line_settled() {
  [ "$(row 25)" = "$COMPUTER" ] || return 1
  sleep 0.6
  [ "$(row 25)" = "$COMPUTER" ]
}
e2e_keys C C C
e2e_poll 10 computer_line_settled || e2e_fail "$WHAT: the computer's line is \"$(row 25)\""
snapshot
expect_colour 25 15 27 37

WHAT="at the colour prompt"
wait_prompt
e2e_keys Right Right Right Right Right Enter  # the W in slot 6
e2e_wait_for "What color?" 5
odd_keys
unchanged 0.6
grep -q '^What color?' <<<"$(row 20)" || e2e_fail "$WHAT: the prompt went: $(row 20)"
e2e_keys g
e2e_wait_gone "What color?" 5

WHAT="at Play again?"
player play-hand 90
odd_keys
unchanged 0.6
e2e_shows "Play again?  (Y, n)" || e2e_fail "$WHAT: the question went"
e2e_ended && e2e_fail "$WHAT: the game ended"

WHAT="a lone Esc"
e2e_keys Escape
ends_with 0

echo "game alt keys: all checks passed"
