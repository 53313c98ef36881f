#!/usr/bin/env bash
# The mouse in a real terminal: the game asks for SGR mouse reports, a click (its bytes written
# to the pane, SGR or X10) on a card moves the card cursor there and a second click offers the
# card, clicks on the prompt's words are their keys, also in a window of 24 rows where a row is
# left out, and Y and n at "Play again?"; --mouse=off and a terminal without mouse reports ignore
# them. The mouse mode is off again after every ending (Esc, n, Ctrl-C, SIGTERM, Esc at the
# too-small notice) and while the game is stopped with Ctrl-Z, and on again after fg.
# Usage: game_mouse.sh TELVA
. "$(dirname "$0")/game_lib.sh"

# Seed 3 deals the player Y6, R Reverse, R0, Y3, B Reverse, G D2, G8 and turns up a blue 5.

# click ROW COLUMN: a press and release of the left button, as the SGR form reports it.
click() { e2e_literal $'\e[<0;'"$2;$1M"$'\e[<0;'"$2;$1m"; }
# x10_click ROW COLUMN: the same in the older X10 form.
x10_click() {
  e2e_tmux send-keys -t e2e -H 1b 5b 4d 20 "$(printf %x $((32 + $2)))" "$(printf %x $((32 + $1)))" \
    1b 5b 4d 23 "$(printf %x $((32 + $2)))" "$(printf %x $((32 + $1)))"
}
# The pane's mouse modes as tmux keeps them: press reports and the SGR form, "11" when both are on.
mouse_modes() { e2e_tmux display-message -p -t e2e '#{mouse_standard_flag}#{mouse_sgr_flag}'; }
expect_modes() {
  [ "$(mouse_modes)" = "$1" ] || e2e_fail "$WHAT: mouse modes $(mouse_modes), not $1"
}
# The last mouse mode the game wrote to the terminal was "off" (h: on, l: off). The game's last
# bytes reach the pane's log a moment after its end.
last_mouse_mode_off() {
  [ "$(LC_ALL=C grep -ao $'\e\\[?1000[hl]' "$E2E_DIR/output" | tail -1)" = $'\e[?1000l' ]
}
mouse_left_off() {
  e2e_poll 5 last_mouse_mode_off || e2e_fail "$WHAT: the mouse mode was not switched off at the end"
}
never_asked() {
  ! LC_ALL=C grep -aq $'\e\\[?1000h' "$E2E_DIR/output" || e2e_fail "$WHAT: the mouse was asked for"
}
# highlighted ROW COLUMN: the frame corner at that window cell is the card cursor's white.
highlighted() { snapshot && [ "$(cell "$1" "$2" | cut -d' ' -f1)" = 97 ]; }
plain() { [ "$(cell "$1" "$2" | cut -d' ' -f1)" = 37 ]; }
cursor_on() {
  e2e_poll 5 highlighted "$1" "$2" || e2e_fail "$WHAT: the card cursor is not at ($1, $2): $(cell "$1" "$2")"
}
in_play() { snapshot && [ "$(text_at "$1" 69 75)" = "$2" ]; }

WHAT="80 x 25"
game_start --seed 3 --pace 0.1 F
wait_prompt
expect_modes 11
click 5 49  # inside card 5
cursor_on 3 45
plain 3 1 || e2e_fail "$WHAT: card 1 still carries the card cursor"
click 7 53  # card 5 again, its bottom-right corner: Enter
e2e_poll 5 in_play 20 Reverse || e2e_fail "$WHAT: the second click did not play card 5"
wait_prompt  # a Reverse: the player moves again
x10_click 4 25  # card 3, reported the X10 way
cursor_on 3 23
click 20 47  # {End}: a card is drawn
e2e_wait_for "Play a card or Pass." 5
click 20 43  # {End} of the second form: the pass
# "Passing" stands a tenth of a second at this pace: the bytes sent are read, not the screen.
passed() { grep -aqF Passing "$E2E_DIR/output"; }
e2e_poll 5 passed || e2e_fail "$WHAT: the click on {End} did not pass"
wait_prompt
e2e_keys Escape
ends_with 0
mouse_left_off

WHAT="80 x 24"
E2E_ROWS=24 game_start --seed 3 --pace 0.1 F
wait_prompt
# The title left row 24 out and the board keeps it out while it stays blank: the rows above it
# are where they are, and the computer's line is the window's last row.
expect_row 24 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
click 5 49
cursor_on 3 45
# Grown to 25 rows and back, the window leaves out row 2: its row 2 shows the cards' top borders.
# (tmux crops the pane itself when it shrinks, so each size gets a moment for the game's refit.)
e2e_tmux resize-window -t e2e -x 80 -y 25
full_board() { row 25 | grep -q '^Computer has' && screen_is_still; }
e2e_poll 5 full_board || e2e_fail "$WHAT: no 25-row board after the resize"
e2e_tmux resize-window -t e2e -x 80 -y 24
sleep 0.5
fitted() { [ "$(row 1)" = "$(printf '%16s' '')─────      T    E    L    V    A      ─────" ] &&
  [ "$(e2e_screen | sed -n 2p | cut -c1-3)" = "┌" ] && screen_is_still; }
e2e_poll 5 fitted || e2e_fail "$WHAT: row 2 is not left out after the resize"
click 2 12  # the top border of card 2
cursor_on 2 12
click 4 49  # card 5, one window row higher than on the screen
cursor_on 2 45
click 4 49
e2e_poll 5 in_play 19 Reverse || e2e_fail "$WHAT: the click did not play card 5"
wait_prompt
click 19 32  # {?}, on the window's row 19
e2e_wait_for "The game in brief:" 5
click 10 10  # any click leaves the help page
wait_prompt
e2e_keys Escape
ends_with 0
mouse_left_off

WHAT="--mouse=off"
game_start --seed 3 --pace 0.1 F --mouse=off
wait_prompt
expect_modes 00
click 5 49
x10_click 5 49
click 20 32
sleep 1
snapshot
highlighted 3 1 || e2e_fail "$WHAT: the card cursor left card 1"
plain 3 45 || e2e_fail "$WHAT: a click moved the card cursor"
[ "$(text_at 20 69 75)" = " 5     " ] || e2e_fail "$WHAT: the card in play changed"
e2e_not_shows "The game in brief:" || e2e_fail "$WHAT: a click opened the help page"
e2e_keys Escape
ends_with 0
never_asked

WHAT="TERM=vt100"
E2E_TERM=vt100 game_start --seed 3 --pace 0.1 F
wait_prompt
expect_modes 00
click 5 49
sleep 1
snapshot
[ "$(cell 3 45 | cut -d' ' -f3)" = r ] || e2e_fail "$WHAT: a click moved the card cursor"
e2e_keys Escape
ends_with 0
never_asked

WHAT="Ctrl-C"
game_start --seed 3 --pace 0.1 F
wait_prompt
expect_modes 11
e2e_keys C-c
ends_with 130
mouse_left_off

WHAT="SIGTERM"
game_start --seed 3 --pace 0.1 F
wait_prompt
kill -TERM "$(e2e_pid)"
ends_with 143
mouse_left_off

WHAT="Esc at the too-small notice"
game_start --seed 3 --pace 0.1 F
wait_prompt
e2e_tmux resize-window -t e2e -x 60 -y 20
e2e_wait_for "80" 5
e2e_keys Escape
ends_with 0
mouse_left_off

WHAT="Ctrl-Z and fg"
e2e_shell
e2e_literal "env LC_ALL=C.UTF-8 '$TELVA' --seed 3 --pace 0.1 F"
e2e_keys Enter
wait_prompt
expect_modes 11
e2e_keys C-z
e2e_wait_for "Stopped" 5
expect_modes 00
e2e_literal "fg"
e2e_keys Enter
wait_prompt
expect_modes 11
click 5 49
cursor_on 3 45
e2e_keys Escape
e2e_wait_gone "Your turn." 5
expect_modes 00

# The answers to "Play again?" by clicks, after hands that the screen-reading player plays.
if command -v python3 >/dev/null 2>&1; then
  WHAT="Play again? by clicks"
  game_start --seed 21 --pace 0 F
  wait_prompt
  player play-hand 90
  e2e_wait_for "Play again?" 5
  click 22 16  # the comma between the answers: nothing
  sleep 0.5
  e2e_shows "Play again?" || e2e_fail "$WHAT: a click beside the answers answered"
  click 22 15  # Y
  e2e_wait_gone "Play again?" 5
  wait_prompt
  player play-hand 90
  e2e_wait_for "Play again?" 5
  click 22 18  # n
  ends_with 0
  mouse_left_off
else
  echo "SKIP: python3 is not installed; the answers to Play again? by clicks are not checked"
fi

echo "PASS: mouse"
