#!/usr/bin/env bash
# Without a usable terminal the game does not start: standard input or output not a terminal,
# TERM unknown or unset. Each gives one line on standard error and status 2, and nothing is
# written to the terminal.
# Usage: terminal_refuses.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
TELVA=$1

# one_line FILE WANT: the file holds exactly the line WANT.
one_line() {
  [ "$(wc -l <"$1")" -eq 1 ] && [ "$(cat "$1")" = "$2" ] ||
    e2e_fail "standard error is \"$(cat "$1")\", not the one line \"$2\""
}

# No terminal at all.
status=0
"$TELVA" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" = 2 ] || e2e_fail "standard input /dev/null: status $status"
one_line "$E2E_DIR/err" "telva: standard input is not a terminal (telva --text plays in plain lines)"
[ ! -s "$E2E_DIR/out" ] || e2e_fail "standard input /dev/null: something went to standard output"

# no_start WANT [ENV...]: run in a terminal as `env ENV... telva`, expect refusal WANT.
no_start() {
  local want=$1
  shift
  e2e_start env "$@" "$TELVA"
  e2e_wait_end
  [ "$E2E_STATUS" = 2 ] || e2e_fail "$*: status $E2E_STATUS"
  one_line "$E2E_DIR/stderr" "telva: $want"
  e2e_check_stty
  sleep 0.2  # lets the pane's output reach its file
  [ ! -s "$E2E_DIR/output" ] || e2e_fail "$*: wrote to the terminal: $(cat -v "$E2E_DIR/output")"
}

no_start 'the terminal type "nonsense" (TERM) is unknown or cannot run a full-screen program; try TERM=xterm-256color, or telva --text to play in plain lines' \
  TERM=nonsense
no_start 'the terminal type "dumb" (TERM) cannot place the cursor; try TERM=xterm-256color, or telva --text to play in plain lines' TERM=dumb
no_start 'TERM is not set, so the terminal type is unknown; try TERM=xterm-256color, or telva --text to play in plain lines' -u TERM

# A terminal for input, a file for output.
e2e_start sh -c "exec '$TELVA' >'$E2E_DIR/out'"
e2e_wait_end
[ "$E2E_STATUS" = 2 ] || e2e_fail "standard output to a file: status $E2E_STATUS"
one_line "$E2E_DIR/stderr" "telva: standard output is not a terminal (telva --text plays in plain lines)"
[ ! -s "$E2E_DIR/out" ] || e2e_fail "standard output to a file: something was written to it"
e2e_check_stty

echo "refuses: all checks passed"
