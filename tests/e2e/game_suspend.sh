#!/usr/bin/env bash
# Ctrl-Z stops the game as any full-screen program stops, with the terminal restored for the
# shell; fg sets it up again and shows every cell as it was (every character and colour a person
# can tell apart: `visible`). A pause that ran out meanwhile just
# ends. Ctrl-L (which no prompt binds) puts back every cell after something else wrote on the
# terminal, and changes nothing in the game.
# Usage: game_suspend.sh TELVA
. "$(dirname "$0")/game_lib.sh"

# run COMMAND: types a command line into the shell.
run() {
  e2e_literal "$1"
  e2e_keys Enter
}
settings() { cat "$E2E_DIR/stty.$1"; }
suspended() { e2e_shows "Stopped"; }
# ended_well: the game has ended with status 0 and left the terminal as it was.
ended_well() {
  e2e_wait_gone "Your turn." 5
  run "echo \"game status \$?\"; stty -g >'$E2E_DIR/stty.after'"
  e2e_wait_for "game status 0" 5
  e2e_poll 5 test -s "$E2E_DIR/stty.after" || e2e_fail "$WHAT: the shell does not answer"
  [ "$(settings after)" = "$(settings before)" ] ||
    e2e_fail "$WHAT: terminal settings $(settings after) after the game, not $(settings before)"
  rm -f "$E2E_DIR/stty.after"
  run clear
}

e2e_shell
run "stty -g >'$E2E_DIR/stty.before'"
run "env LC_ALL=C.UTF-8 '$TELVA' --seed 7 --pace 0.4"
wait_prompt
e2e_keys Right
# The card cursor on card 2 and the screen still: the board the rest is compared with.
second() { snapshot; [ "$(cell 3 12 | cut -d' ' -f1)" = 97 ] && [ "$(cell 3 1 | cut -d' ' -f1)" = 37 ] &&
  screen_is_still; }
e2e_poll 5 second || e2e_fail "the card cursor does not reach card 2"
board=$(visible)
keypad() { e2e_tmux display-message -p -t e2e '#{keypad_cursor_flag} #{keypad_flag}'; }
keypad_before=$(keypad)

WHAT="Ctrl-Z"
e2e_keys C-z
e2e_poll 5 suspended || e2e_fail "$WHAT: the shell does not report the game stopped"
e2e_not_shows "Your turn." || e2e_fail "$WHAT: the board is still on the terminal"
run "stty -g >'$E2E_DIR/stty.stopped'"
e2e_poll 5 test -s "$E2E_DIR/stty.stopped" || e2e_fail "$WHAT: the shell does not answer"
[ "$(settings stopped)" = "$(settings before)" ] ||
  e2e_fail "$WHAT: terminal settings $(settings stopped), not $(settings before)"

WHAT="fg"
run fg
e2e_wait_for "Your turn." 5
e2e_poll 5 screen_is_still || e2e_fail "$WHAT: no steady board"
# The keypad's mode as the game set it at the start.
[ "$(keypad)" = "$keypad_before" ] || e2e_fail "$WHAT: keypad modes $(keypad), at the start $keypad_before"
[ "$(visible)" = "$board" ] || e2e_fail "$WHAT: $(diff <(echo "$board") <(visible) | head -6)"
# The game goes on from where it was: the card cursor moves on from card 2.
e2e_keys Right
third() { snapshot; [ "$(cell 3 23 | cut -d' ' -f1)" = 97 ] && [ "$(cell 3 12 | cut -d' ' -f1)" = 37 ]; }
e2e_poll 5 third || e2e_fail "$WHAT: Right after fg does not move the card cursor to card 3"
e2e_keys Left
e2e_poll 5 second || e2e_fail "$WHAT: Left does not bring the card cursor back to card 2"

WHAT="Ctrl-L"
tty=$(e2e_tmux display-message -p -t e2e '#{pane_tty}')
printf '\e[0m\e(B\e[2J\e[5;5HSomething else wrote here\e[41m    ' >"$tty"
e2e_wait_for "Something else wrote here" 5
e2e_keys C-l
e2e_wait_gone "Something else wrote here" 5
shows_board() { screen_is_still && [ "$(visible)" = "$board" ]; }
e2e_poll 5 shows_board || e2e_fail "$WHAT: $(diff <(echo "$board") <(visible) | head -6)"
# Ctrl-L is no key for the game: the help page stays up after it.
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
e2e_keys C-l
sleep 0.5
e2e_shows "The game in brief:" || e2e_fail "$WHAT: Ctrl-L closed the help page"
e2e_keys x
wait_prompt
e2e_keys Escape
ended_well

WHAT="Ctrl-Z in a pause"
run "env LC_ALL=C.UTF-8 '$TELVA' --seed 7 --pace 2"
e2e_wait_for "Version 1.6" 5
e2e_keys C-z
e2e_poll 5 suspended || e2e_fail "$WHAT: not stopped"
sleep 10.5
start=$(date +%s%N)
run fg
e2e_wait_for "OUND mode is OFF." 5
took=$((($(date +%s%N) - start) / 1000000))
# The title's pause (10 s at this pace) ran out while the game was stopped: the key legend
# follows at once after fg. A pause that went on would take what was left of the 10 s after
# the stop, far more than a slow machine's repaint.
[ "$took" -lt 5000 ] || e2e_fail "$WHAT: the title's pause went on after fg ($took ms)"
wait_prompt
e2e_keys Escape
ended_well

echo "game suspend: all checks passed"
