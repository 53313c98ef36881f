#!/usr/bin/env bash
# The game stopped in a real terminal where the terminal tests do not stop it: SIGTERM at the title
# (nothing counted in the record), SIGINT during the computer's move, SIGTERM at the help page, SIGHUP at the window-too-small notice; each ends by
# its signal with the terminal as it was. A window made 60 x 20 shows the size notice, and made
# 80 x 25 again shows the board as it was, and play goes on.
# Usage: game_stops.sh TELVA
. "$(dirname "$0")/game_lib.sh"

NOTICE="TELVA needs a window of at least 80 x 24; this one is 60 x 20."
resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
joined() { e2e_screen | tr -s ' \n' ' '; }
shows_notice() { joined | grep -qF "$NOTICE"; }
# stopped_by SIGNAL STATUS: sends the signal to the game and expects it to end by it.
stopped_by() {
  kill -s "$1" "$(e2e_pid)"
  ends_with "$2"
}

# Nothing is dealt before the title has gone: a signal there leaves the record as it was.
WHAT="SIGTERM at the title"
rm -rf "$XDG_STATE_HOME"
game_start --seed 7
e2e_wait_for "T  E  L  V  A" 5
stopped_by TERM 143
[ ! -e "$XDG_STATE_HOME/telva/stats" ] ||
  e2e_fail "$WHAT: the record: $(cat "$XDG_STATE_HOME/telva/stats")"

WHAT="SIGINT during the computer's move"
game_start F --seed 7
e2e_wait_for "T  E  L  V  A" 5
e2e_keys x
wait_prompt
e2e_keys End
e2e_wait_for "Play a card or Pass." 3
e2e_keys End
e2e_wait_for "Computer's turn." 5
stopped_by INT 130

WHAT="SIGTERM at the help page"
game_start --seed 7 --pace 0
wait_prompt
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
stopped_by TERM 143

WHAT="resize"
game_start --seed 7 --pace 0
wait_prompt
board=$(visible)
resize 60 20
e2e_poll 5 shows_notice || e2e_fail "$WHAT: no size notice at 60 x 20"
e2e_not_shows "Your turn." || e2e_fail "$WHAT: the board shows through the notice"
e2e_keys Right  # dropped: keys other than Esc do not reach the game at the notice
resize 80 25
e2e_wait_gone "TELVA needs a window" 5
wait_prompt
[ "$(visible)" = "$board" ] ||
  e2e_fail "$WHAT: the board came back changed: $(diff <(echo "$board") <(visible) | head -6)"
e2e_keys Right
e2e_wait_for "Your turn." 5
moved() { snapshot; [ "$(cell 3 1 | cut -d' ' -f1)" = 37 ] && [ "$(cell 3 12 | cut -d' ' -f1)" = 97 ]; }
e2e_poll 5 moved || e2e_fail "$WHAT: Right after the resize does not move the card cursor"

WHAT="SIGHUP at the size notice"
resize 60 20
e2e_poll 5 shows_notice || e2e_fail "$WHAT: no size notice at 60 x 20"
stopped_by HUP 129

echo "game stops: all checks passed"
