#!/usr/bin/env bash
# Keys in a real terminal: the arrows, End, Enter and the other extended keys as NUL and the PC
# scan code, under terminal types whose key sequences differ, and as the raw sequences of other
# terminals; Enter as CR, LF and the keypad's Enter; Esc after 50 ms unless ESCDELAY says else.
# Usage: terminal_keys.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

KEYS=0
# press KEY WANT: sends a tmux key name and expects the demo to report WANT.
press() {
  KEYS=$((KEYS + 1))
  e2e_keys "$1"
  expect_key "$1" "$2"
}
# send SEQUENCE WANT: sends the bytes as they are.
send() {
  KEYS=$((KEYS + 1))
  e2e_literal "$1"
  expect_key "$(printf '%q' "$1")" "$2"
}
expect_key() {
  e2e_wait_for "Keys: $KEYS" 5
  local got
  got=$(e2e_screen | grep -o 'Last key: [^ ]*' | cut -d' ' -f3)
  [ "$got" = "$2" ] || e2e_fail "TERM=$E2E_TERM: $1 gave \"$got\", not \"$2\""
}

for terminal in screen xterm-256color tmux-256color linux; do
  E2E_TERM=$terminal
  KEYS=0
  e2e_start env LC_ALL=C.UTF-8 "$DEMO"
  e2e_wait_for "Waiting for a key"
  e2e_shows "Esc 50 ms" || e2e_fail "TERM=$terminal: Esc does not wait 50 ms"
  press Up 0+72
  press Down 0+80
  press Left 0+75
  press Right 0+77
  press End 0+79
  press Home 0+71
  press PageUp 0+73
  press PageDown 0+81
  press IC 0+82
  press DC 0+83
  press F1 0+59
  press F10 0+68
  press Enter 13
  press C-j 13
  press KPEnter 13
  press a 97
  press '?' 63
  # What other terminals send for the same keys.
  send $'\e[F' 0+79
  send $'\eOF' 0+79
  send $'\e[4~' 0+79
  send $'\e[8~' 0+79
  send $'\e[H' 0+71
  send $'\e[1~' 0+71
  send $'\eOA' 0+72
  send $'\e[A' 0+72
  send $'\eOB' 0+80
  send $'\e[D' 0+75
  send $'\eOC' 0+77
  send $'\e[[A' 0+59
  send $'\r' 13
  send $'\n' 13
  start=$(date +%s%N)
  e2e_keys Escape
  e2e_wait_end
  end=$(date +%s%N)
  [ "$E2E_STATUS" = 0 ] || e2e_fail "TERM=$terminal: status $E2E_STATUS after Esc"
  e2e_check_stty
  echo "TERM=$terminal: Esc to the end of the program took $(((end - start) / 1000000)) ms"
done

# The player's own ESCDELAY wins.
E2E_TERM=screen
e2e_start env LC_ALL=C.UTF-8 ESCDELAY=300 "$DEMO"
e2e_wait_for "Waiting for a key"
e2e_shows "Esc 300 ms" || e2e_fail "ESCDELAY=300 was not taken"
e2e_keys Escape
e2e_wait_end
e2e_check_stty

echo "keys: all checks passed"
