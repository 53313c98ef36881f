#!/usr/bin/env bash
# The command line's answers need no terminal: -h and --help print the usage, --version the
# version, both with status 0, and a malformed value one line on standard error with status 2.
# In a terminal they write only that text and leave the terminal's settings alone.
# Usage: terminal_usage.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
TELVA=$1

# answers WANT_STATUS ARGS...: runs the program without a terminal (no TERM either).
answers() {
  local want=$1 status=0
  shift
  env -u TERM "$TELVA" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
  [ "$status" = "$want" ] || e2e_fail "$*: status $status, not $want"
}

answers 0 --help
cp "$E2E_DIR/out" "$E2E_DIR/usage"
head -1 "$E2E_DIR/usage" | grep -q '^telva [0-9.]* - a card game' || e2e_fail "--help: $(head -1 "$E2E_DIR/usage")"
grep -q '^Usage: telva ' "$E2E_DIR/usage" || e2e_fail "--help: no usage line"
grep -q -- '-h, --help' "$E2E_DIR/usage" || e2e_fail "--help: -h is not listed"
[ ! -s "$E2E_DIR/err" ] || e2e_fail "--help: standard error: $(cat "$E2E_DIR/err")"
for args in "-h" "F -h" "-h --seed 3"; do
  # shellcheck disable=SC2086
  answers 0 $args
  cmp -s "$E2E_DIR/out" "$E2E_DIR/usage" || e2e_fail "$args: not the usage: $(head -2 "$E2E_DIR/out")"
done
answers 0 --version
grep -qx 'telva [0-9.]*' "$E2E_DIR/out" || e2e_fail "--version: $(cat "$E2E_DIR/out")"
for args in "--seed x" "--pace -1" "--tones=loud" "--seed" "--help=foo" "--version=3" \
  "--stats=1" "--no-stats=0"; do
  # shellcheck disable=SC2086
  answers 2 $args
  [ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] && grep -q '^telva: --' "$E2E_DIR/err" ||
    e2e_fail "$args: standard error is \"$(cat "$E2E_DIR/err")\""
  [ ! -s "$E2E_DIR/out" ] || e2e_fail "$args: wrote to standard output"
done

# In a terminal: the usage as text, nothing else, the terminal as it was.
e2e_start "$TELVA" -h
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "-h in a terminal: status $E2E_STATUS"
e2e_check_stty
# The pane's output reaches its file a moment after the program's end.
usage_shown() { tr -d '\r' <"$E2E_DIR/output" | cmp -s - "$E2E_DIR/usage"; }
e2e_poll 5 usage_shown ||
  e2e_fail "-h in a terminal wrote other bytes: $(tr -d '\r' <"$E2E_DIR/output" | diff - "$E2E_DIR/usage" | cat -v | head -4)"

echo "usage: all checks passed"
