#!/usr/bin/env bash
# Bytes that start with Esc and arrive together are one key in a real terminal: Alt and a
# character is NUL and the PC's Alt scan code, an unknown CSI or SS3 sequence one key of scan
# code 0, and nothing of them comes out as separate keys. Esc alone is Esc once the escape delay
# has passed; an ESCDELAY that is not a number leaves the delay at 50 ms.
# Usage: terminal_alt_keys.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

KEYS=0
# got WANT WHAT: the demo has counted one key more, and it was WANT.
got() {
  KEYS=$((KEYS + 1))
  e2e_wait_for "Keys: $KEYS" 5
  local last
  last=$(e2e_screen | grep -o 'Last key: [^ ]*' | cut -d' ' -f3)
  [ "$last" = "$1" ] || e2e_fail "TERM=$E2E_TERM: $2 gave \"$last\", not \"$1\""
}
press() { e2e_keys "$1" && got "$2" "$1"; }
send() { e2e_literal "$1" && got "$2" "$(printf '%q' "$1")"; }

for terminal in screen xterm-256color; do
  E2E_TERM=$terminal
  KEYS=0
  e2e_start env LC_ALL=C.UTF-8 "$DEMO"
  e2e_wait_for "Waiting for a key"
  press M-c 0+46
  press M-C 0+46
  press M-x 0+45
  press M-q 0+16
  press M-m 0+50
  press M-1 0+120
  press M-Enter 0+28
  send $'\ec' 0+46
  send $'\e[99~' 0+0
  send $'\e[1;3A' 0+0
  send $'\eOX' 0+0
  send $'\e\e' 0+1
  send $'\e\e[A' 0+0
  # A known sequence still gives its key, and a key after an unknown one comes out alone.
  send $'\e[A' 0+72
  send $'\e[99~' 0+0
  press a 97
  sleep 0.3
  e2e_shows "Keys: $KEYS" || e2e_fail "TERM=$terminal: more keys than were sent: $(e2e_screen | grep Keys)"
  e2e_keys Escape
  e2e_wait_end
  [ "$E2E_STATUS" = 0 ] || e2e_fail "TERM=$terminal: status $E2E_STATUS after Esc"
  e2e_check_stty
done

# Esc and a key within the delay are one Alt key; after the delay, Esc is Esc. The delay is
# long, so that a slow machine's two tmux commands still land within it.
E2E_TERM=screen
KEYS=0
e2e_start env LC_ALL=C.UTF-8 ESCDELAY=2000 "$DEMO"
e2e_wait_for "Waiting for a key"
e2e_shows "Esc 2000 ms" || e2e_fail "ESCDELAY=2000 was not taken"
e2e_literal $'\e'
sleep 0.1
e2e_literal c
got 0+46 "Esc, then c 0.1 s later"
e2e_literal $'\e'
sleep 4
e2e_literal c  # too late to join the Esc
e2e_wait_end 2
[ "$E2E_STATUS" = 0 ] || e2e_fail "a lone Esc ended the demo with status $E2E_STATUS"
e2e_check_stty

for delay in abc 1s ""; do
  e2e_start env LC_ALL=C.UTF-8 "ESCDELAY=$delay" "$DEMO"
  e2e_wait_for "Waiting for a key"
  e2e_shows "Esc 50 ms" || e2e_fail "ESCDELAY=\"$delay\" changed the delay: $(e2e_screen | head -1)"
  e2e_keys Escape
  e2e_wait_end
  e2e_check_stty
done

echo "alt keys: all checks passed"
