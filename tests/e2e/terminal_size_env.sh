#!/usr/bin/env bash
# The window's size is the terminal's own, at the start and after every resize: LINES and
# COLUMNS left over in the environment change nothing.
# Usage: terminal_size_env.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
TELVA=$1
DEMO=$2

resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
# says TEXT: the screen's text, read as one line, holds TEXT (the notice wraps in narrow windows).
says() { e2e_screen | tr -s ' \n' ' ' | grep -qF -- "$1"; }
whole_pattern() {
  e2e_screen | head -1 | grep -q '^TELVA terminal check' &&
    e2e_screen | sed -n 25p | grep -q '^─*┘$'
}

# A 80 x 25 window that the environment calls 70 x 24: the whole pattern, no notice.
e2e_start env LC_ALL=C.UTF-8 LINES=24 COLUMNS=70 "$DEMO"
e2e_wait_for "Waiting for a key"
e2e_not_shows "TELVA needs" || e2e_fail "LINES=24 COLUMNS=70 in 80 x 25: the size notice"
e2e_poll 5 whole_pattern || e2e_fail "LINES=24 COLUMNS=70 in 80 x 25: the pattern is not whole"
# After resizes the size is still the window's.
resize 60 20
e2e_poll 5 says "this one is 60 x 20." || e2e_fail "no notice for 60 x 20"
resize 80 25
e2e_wait_gone "TELVA needs" 5
e2e_poll 5 whole_pattern || e2e_fail "after the resizes: the pattern is not whole"
e2e_keys Escape
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "status $E2E_STATUS"
e2e_check_stty

# A window too small is too small whatever the environment says.
E2E_ROWS=20 e2e_start env LC_ALL=C.UTF-8 LINES=50 COLUMNS=200 "$DEMO"
e2e_poll 5 says "this one is 80 x 20." || e2e_fail "LINES=50 COLUMNS=200 in 80 x 20: no notice"
resize 80 25
e2e_wait_for "Waiting for a key" 5
e2e_keys Escape
e2e_wait_end
e2e_check_stty

# The game in 80 x 24 with LINES=25 left over plays in the 24 rows.
E2E_ROWS=24 e2e_start env LC_ALL=C.UTF-8 LINES=25 "$TELVA" F --seed 7 --pace 0
e2e_wait_for "Your turn." 5
e2e_poll 5 e2e_shows "Computer has" || e2e_fail "LINES=25 in 80 x 24: no computer line"
[ "$(e2e_screen | sed -n 24p | cut -c1-12)" = "Computer has" ] ||
  e2e_fail "LINES=25 in 80 x 24: row 24 is \"$(e2e_screen | sed -n 24p)\""
e2e_keys Escape
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "status $E2E_STATUS"
e2e_check_stty

echo "size from the terminal: all checks passed"
