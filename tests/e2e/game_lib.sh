# shellcheck shell=bash
# Helpers for the game's own tests in a real terminal, on top of lib.sh: the game in an 80 x 25
# window of a 16-colour terminal, the cells of the screen, and a player that reads the screen.
# Source it with the game's path as $1.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
TELVA=$1
E2E_TERM=xterm-256color
GAME_E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WHAT="game"

# PC colours as the terminal shows them: yellow 93, white 97, light grey 37, dark grey 90, light
# cyan 96; card backgrounds blue 44, green 42, red 41, brown 43 (yellow cards), magenta 45.

# game_start ARGS...: a new run of the game in a UTF-8 locale (a run an earlier check left kept,
# by a signal say, is given up: each check starts afresh). game_take_up ARGS...: the game started
# as a player starts it again, taking up a run kept.
game_start() { e2e_start env LC_ALL=C.UTF-8 LANG=C.UTF-8 "$TELVA" --new-run "$@"; }
game_take_up() { e2e_start env LC_ALL=C.UTF-8 LANG=C.UTF-8 "$TELVA" "$@"; }

# snapshot: keeps the cells of the screen as it is now for `cell`.
snapshot() { e2e_cells >"$E2E_DIR/cells"; }
# cell ROW COLUMN: "FG BG ATTRIBUTES CHARACTER" of one cell of the last snapshot.
cell() { awk -v r="$1" -v c="$2" '$1 == r && $2 == c { print $3, $4, $5, $6 }' "$E2E_DIR/cells"; }
# text_at ROW FROM TO: the characters of columns FROM..TO of a row of the last snapshot.
text_at() {
  awk -v r="$1" -v a="$2" -v b="$3" '$1 == r && $2 >= a && $2 <= b { printf "%s", NF < 6 ? " " : $6 }' \
    "$E2E_DIR/cells"
}
# message ROW: the text of a row left of the card in play (columns 1..66) in the last snapshot,
# without trailing blanks.
message() { text_at "$1" 1 66 | sed 's/ *$//'; }
expect_cell() {
  local got
  got=$(cell "$1" "$2")
  [ "$got" = "$3" ] || e2e_fail "$WHAT: cell ($1, $2) is \"$got\", not \"$3\""
}
# expect_colour ROW FROM TO FG: every character (blanks have no visible colour) of the row in
# columns FROM..TO has that foreground.
expect_colour() {
  local bad
  bad=$(awk -v r="$1" -v a="$2" -v b="$3" -v fg="$4" \
    '$1 == r && $2 >= a && $2 <= b && NF == 6 && $3 != fg { print $2 ":" $3 }' "$E2E_DIR/cells" | head -3)
  [ -z "$bad" ] || e2e_fail "$WHAT: row $1, columns $2..$3 not in colour $4: $bad"
}

# visible: the cells a person can tell apart, one a line: characters with their colours, and
# blanks only where they have a background other than black (a blank's own colour is not seen).
visible() {
  e2e_cells | awk '{ bg = $4 == "-" ? 40 : $4 }
    NF == 6 { print $1, $2, $3, bg, $5, $6; next }
    bg != 40 { print $1, $2, "-", bg, $5 }'
}

# row N: the text of one row of the screen now, without trailing blanks.
row() { e2e_screen | sed -n "${1}p" | sed 's/ *$//'; }
expect_row() {
  local got
  got=$(row "$1")
  [ "$got" = "$2" ] || e2e_fail "$WHAT: row $1 is \"$got\", not \"$2\""
}

# still_for SECONDS: the screen, colours and all, the same before and after that long.
still_for() {
  local a
  a=$(e2e_screen_escaped)
  e2e_nap "$1"
  [ "$a" = "$(e2e_screen_escaped)" ]
}
# wait_prompt: waits for the player's turn, and for the screen to hold still there.
screen_is_still() { still_for 0.1 && e2e_screen | grep -q '^Your turn\.'; }
wait_prompt() { e2e_poll "${1:-10}" screen_is_still || e2e_fail "$WHAT: no steady turn prompt"; }

# The player program needs python3; without it the test is skipped (CTest's skip status).
need_python() {
  if ! command -v python3 >/dev/null 2>&1; then
    echo "SKIP: python3 is not installed; the checks that play the game need it"
    exit 77
  fi
}
# player COMMAND...: runs the screen-reading player on this test's window.
player() {
  python3 "$GAME_E2E_DIR/game_player.py" "$E2E_SOCKET" "$E2E_DIR/tmux.conf" "$@" ||
    e2e_fail "$WHAT: the player gave up ($*)"
}

# ends_with STATUS: waits for the game to end, expects the status and the terminal as it was.
ends_with() {
  e2e_wait_end "${2:-10}"
  [ "$E2E_STATUS" = "$1" ] || e2e_fail "$WHAT: status $E2E_STATUS, not $1"
  e2e_check_stty
}
