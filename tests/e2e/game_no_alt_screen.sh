#!/usr/bin/env bash
# On terminals without an alternate screen (linux, vt100) every ending leaves what the game's
# closing promises: the screen cleared and the cursor at the start of row 2, where the shell's
# prompt then stands alone. Esc at the turn, no to "Play again?" and a signal all do; after a
# game played to its end the run's line stands there first, and the prompt below it.
# Usage: game_no_alt_screen.sh TELVA
. "$(dirname "$0")/game_lib.sh"

run() {
  e2e_literal "$1"
  e2e_keys Enter
}
# expect_closing WHAT [REPORT]: row 1 is blank, row 2 has the prompt with the cursor after it (or
# the shell's REPORT of how the game ended, and the prompt on row 3), and nothing else shows.
expect_closing() {
  local want prompt_row=2
  if [ -n "${2:-}" ]; then
    want=$(printf '\n%s\n$' "$2")
    prompt_row=$((2 + $(printf '%s\n' "$2" | wc -l)))
  else
    want=$(printf '\n$')
  fi
  want=$(printf '%s\n' "$want"; for _ in $(seq $((prompt_row + 1)) 25); do echo; done)
  screen_is() { [ "$(e2e_screen | sed 's/ *$//')" = "$want" ]; }
  e2e_poll 5 screen_is ||
    e2e_fail "$1: the screen is not cleared with the prompt on row $prompt_row: $(e2e_screen | grep -n . | head -4)"
  local cursor
  cursor=$(e2e_tmux display-message -p -t e2e '#{cursor_y} #{cursor_x}')
  [ "$cursor" = "$((prompt_row - 1)) 2" ] || e2e_fail "$1: the cursor is at $cursor (from 0), not after the prompt"
}
# game TERM ARGS...: fills the screen with lines, as a shell has, then starts the game.
game() {
  local term=$1
  shift
  run clear
  run "seq 1 40; env TERM=$term LC_ALL=C.UTF-8 '$TELVA' $*"
}

for term in vt100 linux; do
  e2e_shell

  WHAT="TERM=$term, Esc at the turn"
  game "$term" F --seed 7 --pace 0
  wait_prompt
  e2e_keys Escape
  expect_closing "$WHAT"

  # The player reads cards by their backgrounds, which vt100 does not have.
  WHAT="TERM=$term, n to Play again?"
  if [ "$term" = linux ] && command -v python3 >/dev/null 2>&1; then
    game "$term" F --seed 22 --pace 0
    wait_prompt
    player play-hand 90
    e2e_keys n
    summary_on_row_2() {
      e2e_screen | sed -n 2p |
        grep -q '^TELVA: 1 game, you won [01] ([0-9]* points\{0,1\}), the computer [01] ([0-9]* points\{0,1\})\.$'
    }
    e2e_poll 5 summary_on_row_2 || e2e_fail "$WHAT: row 2 reads \"$(e2e_screen | sed -n 2p)\""
    e2e_screen | sed -n 3p | grep -q '^Lifetime against classic: [01] of 1 won' ||
      e2e_fail "$WHAT: row 3 reads \"$(e2e_screen | sed -n 3p)\""
    expect_closing "$WHAT" "$(e2e_screen | sed -n 2,3p | sed 's/ *$//')"
  fi

  WHAT="TERM=$term, SIGTERM"
  game "$term" F --seed 7 --pace 0
  wait_prompt
  pid=$(pgrep -n -P "$(e2e_tmux display-message -p -t e2e '#{pane_pid}')")
  kill -TERM "$pid"
  expect_closing "$WHAT" Terminated
done

echo "game without an alternate screen: all checks passed"
