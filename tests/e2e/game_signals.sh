#!/usr/bin/env bash
# Every signal whose default action ends the program ends the game by it, with the terminal given
# back first: the settings as they were (stty), the alternate screen, the mouse reports and the
# keypad mode off (tmux's own flags for the window). A closed standard error does not end the run
# by SIGPIPE as the game writes its note there. A storm of SIGWINCH that changes no size writes
# next to nothing.
# Usage: game_signals.sh TELVA
. "$(dirname "$0")/game_lib.sh"

# The window's modes once the game has gone: alternate screen, any mouse reporting, keypad.
modes() { e2e_tmux display-message -p -t e2e '#{alternate_on} #{mouse_any_flag} #{keypad_cursor_flag} #{keypad_flag}'; }

WHAT="a storm of SIGWINCH without a change of size"
game_start F --seed 7 --pace 0
wait_prompt
e2e_poll 5 screen_is_still || e2e_fail "$WHAT: no steady board"
before=$(stat -c %s "$E2E_DIR/output")
pid=$(e2e_pid)
for _ in $(seq 1000); do kill -WINCH "$pid"; done
e2e_keys Right  # the game still takes keys, and its answer is the last thing written
moved() { snapshot; [ "$(cell 3 12 | cut -d' ' -f1)" = 97 ]; }
e2e_poll 5 moved || e2e_fail "$WHAT: Right after the storm does not move the card cursor"
e2e_poll 5 screen_is_still || e2e_fail "$WHAT: no steady board after the storm"
written=$(( $(stat -c %s "$E2E_DIR/output") - before ))
[ "$written" -lt 2000 ] || e2e_fail "$WHAT: $written bytes written for 1,000 signals and a key"
e2e_keys Escape
ends_with 0

for sig in USR1 USR2 ALRM PIPE VTALRM PROF XCPU XFSZ TRAP SYS STKFLT PWR IO RTMIN RTMAX-1 TERM; do
  WHAT="SIG$sig at the turn"
  game_start F --seed 7 --pace 0
  e2e_tmux set-option -t e2e remain-on-exit on  # the window's modes are read after the game
  wait_prompt
  [ "$(modes)" != "0 0 0 0" ] || e2e_fail "$WHAT: the game set none of the modes to begin with"
  number=$(kill -l "$sig" 2>/dev/null || kill -l "SIG$sig")
  kill -s "$number" "$(e2e_pid)"
  ends_with $((128 + number))
  [ "$(modes)" = "0 0 0 0" ] || e2e_fail "$WHAT: left the modes (alternate, mouse, keypad) at $(modes)"
done

WHAT="a closed standard error"
# An xterm the machine has no description for plays as xterm-256color and says so on standard
# error after the game; that error is a pipe whose reader has gone.
e2e_start bash -c 'exec 2> >(exit 0); sleep 0.2; exec env TERM=xterm-telva-test LC_ALL=C.UTF-8 "$0" F --seed 7 --pace 0' "$TELVA"
wait_prompt
e2e_keys Escape
ends_with 0

echo "game signals: all checks passed"
