#!/usr/bin/env bash
# The game itself leaves the terminal as it found it (stty -g the same before and after) however
# it ends: Esc at the player's turn, SIGINT, SIGTERM or SIGHUP at the prompt or during the title
# (each a new run: a signal keeps the run it ends, which the next start would take up).
# Usage: terminal_game_exits.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
TELVA=$1

PROMPT="Your turn."

# ends HOW STATUS [title]: starts a game, waits for the player's turn (or just for the title),
# ends it by key or signal and expects the exit status.
ends() {
  if [ "${3:-}" = title ]; then
    e2e_start env LC_ALL=C.UTF-8 "$TELVA" --new-run --seed 7
    e2e_wait_for "T  E  L  V  A"
  else
    e2e_start env LC_ALL=C.UTF-8 "$TELVA" F --new-run --seed 7 --pace 0
    e2e_wait_for "$PROMPT"
  fi
  case $1 in
    Escape) e2e_keys Escape ;;
    *) kill -s "$1" "$(e2e_pid)" ;;
  esac
  e2e_wait_end
  [ "$E2E_STATUS" = "$2" ] || e2e_fail "$1 ${3:-}: status $E2E_STATUS, not $2"
  e2e_check_stty
}

ends Escape 0
ends INT 130
ends TERM 143
ends HUP 129
ends INT 130 title
ends TERM 143 title

echo "game exits: all checks passed"
