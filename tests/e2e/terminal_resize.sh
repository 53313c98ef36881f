#!/usr/bin/env bash
# A window smaller than 80 x 24, at the start or after a resize: a centred notice with the size
# needed and the size there is; keys other than Esc are dropped; the game's time stands still;
# once the window is large enough the whole screen is shown again as it was. Esc there quits
# with status 0.
# Usage: terminal_resize.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

NOTICE="Make the window larger, or press Esc to quit."
resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
# The screen's text as one line, so a notice wrapped over lines reads as a whole.
joined() { e2e_screen | tr -s ' \n' ' '; }
# Nothing but the notice is on the screen (no rest of the game's screen at the edges).
notice_of() {
  [ "$(joined | sed 's/^ //; s/ $//')" = \
    "TELVA needs a window of at least 80 x 24; this one is $1 x $2. $NOTICE" ]
}
expect_notice() {
  e2e_poll 5 notice_of "$1" "$2" || e2e_fail "the screen is not just the notice of the size $1 x $2"
}

e2e_start env LC_ALL=C.UTF-8 "$DEMO"
e2e_wait_for "Waiting for a key"
e2e_keys a
e2e_wait_for "Keys: 1"
before=$(e2e_screen_escaped)

resize 60 20
expect_notice 60 20
e2e_keys b c Enter
resize 80 23
expect_notice 80 23
# The notice stands in the middle of the window.
row=$(e2e_screen | grep -n "$NOTICE" | cut -d: -f1)
[ "$row" -ge 10 ] && [ "$row" -le 15 ] || e2e_fail "the notice is on row $row of 23"
indent=$(e2e_screen | grep "$NOTICE" | sed 's/[^ ].*//' | wc -c)
[ "$indent" -ge 15 ] || e2e_fail "the notice is not centred"

resize 80 25
e2e_wait_gone "$NOTICE" 5
e2e_wait_for "Waiting for a key"
after=$(e2e_screen_escaped)
[ "$before" = "$after" ] || e2e_fail "the screen came back changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
e2e_shows "Keys: 1" || e2e_fail "keys typed at the notice reached the program"

# A larger window is fine: the screen stays at the top left.
resize 100 30
sleep 0.3
e2e_not_shows "$NOTICE" || e2e_fail "a 100 x 30 window was found too small"
e2e_screen | head -1 | grep -q '^TELVA terminal check' || e2e_fail "the screen moved in a larger window"

# The game's time stands still at the notice: a 2 s wait begun just before lasts 2 s longer
# than the window was too small.
resize 80 25
e2e_wait_for "Waiting for a key"
e2e_keys w
e2e_wait_for "Waiting 2 s"
resize 70 25
expect_notice 70 25
sleep 3
resize 80 25
e2e_wait_for "Wait ended after" 10
took=$(e2e_screen | grep -o "Wait ended after [0-9.]* s" | awk '{ print $4 }')
awk -v t="$took" 'BEGIN { exit !(t >= 4.9) }' || e2e_fail "the wait ran on at the notice: $took s"

# Esc at the notice ends the program normally.
resize 79 25
expect_notice 79 25
e2e_keys Escape
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "status $E2E_STATUS after Esc at the notice"
e2e_check_stty

# Too small from the start: the notice first, the screen once the window is large enough.
E2E_ROWS=23 e2e_start env LC_ALL=C.UTF-8 "$DEMO"
expect_notice 80 23
e2e_not_shows "TELVA terminal check" || e2e_fail "the screen was drawn into a window too small"
resize 80 25
e2e_wait_for "Waiting for a key"
e2e_keys Escape
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "status $E2E_STATUS after Esc"
e2e_check_stty

echo "resize: all checks passed"
