#!/usr/bin/env bash
# A game killed outright (SIGKILL) or hung up at the turn, after a draw, is started again without
# its options: the same board at the same question, after one line that says so, and from there
# it plays on as the run never cut does, screen for screen. Esc ends the run: the next start deals
# afresh, with the title.
# Usage: game_resume.sh TELVA
. "$(dirname "$0")/game_lib.sh"

after_draw() { still_for 0.1 && e2e_screen | grep -q 'Play a card or Pass'; }
wait_after_draw() { e2e_poll 10 after_draw || e2e_fail "$WHAT: no steady prompt after the draw"; }
# The board's rows, as the player sees them.
board() { e2e_screen | head -n 25; }

# The run never cut: a draw, a pass, the computer's move.
WHAT="the run never cut"
game_start F --seed 7 --pace 0
wait_prompt
e2e_keys End
wait_after_draw
board >"$E2E_DIR/whole-after-draw"
e2e_keys End
wait_prompt
board >"$E2E_DIR/whole-next-turn"
e2e_keys Escape
ends_with 0

for how in KILL HUP; do
  WHAT="SIG$how after a draw"
  game_start F --seed 7 --pace 0
  wait_prompt
  e2e_keys End
  wait_after_draw
  kill -s "$how" "$(e2e_pid)"
  # Nothing restores the terminal after SIGKILL: only the status is looked at then.
  if [ "$how" = KILL ]; then
    e2e_wait_end
    [ "$E2E_STATUS" = 137 ] || e2e_fail "$WHAT: status $E2E_STATUS"
  else
    ends_with $((128 + $(kill -l "$how")))
  fi
  [ -f "$XDG_STATE_HOME/telva/run" ] || e2e_fail "$WHAT: no run kept"

  WHAT="started again after SIG$how"
  game_take_up
  e2e_wait_for "Back to your run of"
  wait_after_draw
  board | cmp -s - "$E2E_DIR/whole-after-draw" ||
    e2e_fail "$WHAT: not the board it was cut at: $(board | diff "$E2E_DIR/whole-after-draw" - )"
  e2e_keys End
  wait_prompt
  board | cmp -s - "$E2E_DIR/whole-next-turn" ||
    e2e_fail "$WHAT: did not play on as the run never cut: $(board | diff "$E2E_DIR/whole-next-turn" - )"
  # Esc ends the run: nothing is kept, and the next start is a new run with its title.
  e2e_keys Escape
  ends_with 0
  [ ! -e "$XDG_STATE_HOME/telva/run" ] || e2e_fail "$WHAT: Esc left the run kept"
done

WHAT="a start after Esc"
game_take_up F --pace 0
wait_prompt
e2e_not_shows "Back to your run" || e2e_fail "$WHAT: took a run up"
e2e_keys Escape
ends_with 0

echo "game resume: all checks passed"
