#!/usr/bin/env bash
# Ctrl-Z under a wrapper: a shell script runs the game, so the wrapper stops first and the shell
# takes the terminal back while the game is still handing it over. Every time, the first fg
# brings the game back, running and drawn.
# Usage: game_wrapper_suspend.sh TELVA
. "$(dirname "$0")/game_lib.sh"

run() {
  e2e_literal "$1"
  e2e_keys Enter
}
# The game's process state letter (R, S, T ...), from /proc.
game_state() {
  local pid
  pid=$(pgrep -n -f -- "^[^ ]*telva F --seed 7177 --pace 0") || return 1
  awk '{ print $3 }' "/proc/$pid/stat"
}
# The game and its wrapper both stopped. (The shell's "Stopped" may be drawn on the game's
# alternate screen just before the game leaves it, so the screen is no sure sign.)
suspended() { [ "$(game_state)" = T ] && ! pgrep -f -- "^sh -c env LC_ALL" | xargs -r -I{} awk '{ print $3 }' /proc/{}/stat | grep -qv T; }

e2e_shell
run "sh -c 'env LC_ALL=C.UTF-8 \"\$0\" F --seed 7177 --pace 0 2>/dev/null; echo wrapper done' '$TELVA'"
wait_prompt
TRIES=${TRIES:-12}
for try in $(seq "$TRIES"); do
  WHAT="Ctrl-Z and fg, try $try of $TRIES"
  e2e_keys C-z
  e2e_poll 5 suspended || e2e_fail "$WHAT: the game and its wrapper did not stop"
  e2e_wait_for '$' 5
  run fg
  e2e_wait_for "Your turn." 5
  [ "$(game_state)" != T ] || e2e_fail "$WHAT: the game is still stopped after fg"
  # It takes keys: the help page and back.
  e2e_keys '?'
  e2e_wait_for "The game in brief:" 5
  e2e_keys x
  wait_prompt
done
e2e_keys Escape
e2e_wait_for "wrapper done" 5
echo "game wrapper suspend: all $TRIES tries back on the first fg"
