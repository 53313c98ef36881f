#!/usr/bin/env bash
# A TERM the machine has no description for: a name that starts with xterm plays with
# xterm-256color's description and says so in one line on standard error after the game; any
# other such name ends at once with status 2 and one line that suggests TERM=xterm-256color.
# Usage: terminal_types.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
TELVA=$1

described() { infocmp "$1" >/dev/null 2>&1; }
command -v infocmp >/dev/null || e2e_fail "infocmp (ncurses-bin) is needed"
described xterm-256color || e2e_fail "this machine has no xterm-256color description"

# plays_as NAME: the game runs under TERM=NAME, draws its board in colour, ends on Esc with
# status 0 and the one line naming NAME and xterm-256color.
plays_as() {
  e2e_start env TERM="$1" LC_ALL=C.UTF-8 "$TELVA" F --seed 7 --pace 0
  e2e_wait_for "Your turn." 5
  e2e_cells | awk '$1 == 20 && $2 == 1 { exit $3 != 93 }' || e2e_fail "TERM=$1: the prompt is not yellow"
  e2e_screen | grep -q "^Computer has  █ █ █ █ █ █ █ = 7" || e2e_fail "TERM=$1: no computer line"
  e2e_keys Escape
  e2e_wait_end
  [ "$E2E_STATUS" = 0 ] || e2e_fail "TERM=$1: status $E2E_STATUS"
  e2e_check_stty
  awk 'length($0) > 79 { exit 1 }' "$E2E_DIR/stderr" ||
    e2e_fail "TERM=$1: a line of the note is over 79 columns: $(cat "$E2E_DIR/stderr")"
  tr '\n' ' ' <"$E2E_DIR/stderr" | tr -s ' ' |
    grep -q "^telva: the terminal type \"$1\" (TERM) has no description on this machine, so the game played as \"xterm-256color\"; to use its own, install" ||
    e2e_fail "TERM=$1: standard error is \"$(cat "$E2E_DIR/stderr")\""
}

plays_as xterm-telva-undescribed
# The real names, where this machine lacks them (the package ncurses-term has some).
for name in xterm-kitty xterm-ghostty xterm-16color; do
  if described "$name"; then
    echo "TERM=$name is described here; not tried"
  else
    plays_as "$name"
  fi
done

# refused NAME TEXT: TERM=NAME ends at once with status 2 and that one line.
refused() {
  e2e_start env TERM="$1" "$TELVA"
  e2e_wait_end
  [ "$E2E_STATUS" = 2 ] || e2e_fail "TERM=$1: status $E2E_STATUS"
  [ "$(cat "$E2E_DIR/stderr")" = "telva: $2" ] || e2e_fail "TERM=$1: standard error \"$(cat "$E2E_DIR/stderr")\""
  e2e_check_stty
}
refused vt-telva-undescribed 'the terminal type "vt-telva-undescribed" (TERM) is unknown or cannot run a full-screen program; try TERM=xterm-256color, or telva --text to play in plain lines'
refused dumb 'the terminal type "dumb" (TERM) cannot place the cursor; try TERM=xterm-256color, or telva --text to play in plain lines'

echo "types: all checks passed"
