#!/usr/bin/env bash
# Timed waits in a real terminal: a pause ends at its time or on a key, and the key stays queued;
# a wait runs its full time and keys pressed meanwhile stay queued, in order.
# Usage: terminal_waits.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

# ended_after WORD: the seconds the demo reports for its last pause or wait.
ended_after() { e2e_screen | grep -o "$1 ended after [0-9.]* s" | awk '{ print $4 }'; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
last_key() { e2e_screen | grep -o 'Last key: .*' | sed 's/ *$//'; }

e2e_start env LC_ALL=C.UTF-8 "$DEMO"
e2e_wait_for "Waiting for a key"

# A key ends the pause at once and is then read as the next key.
e2e_keys p
e2e_wait_for "Pausing up to 5 s"
sleep 0.5
e2e_keys x
e2e_wait_for "Pause ended after"
took=$(ended_after Pause)
below "$took" 4 || e2e_fail "the pause went on for $took s after a key"
e2e_wait_for "Keys: 2"
[ "$(last_key)" = "Last key: 120 'x'" ] || e2e_fail "the key that ended the pause was lost: $(last_key)"

# Keys do not shorten a wait; both are read afterwards, in order.
e2e_keys w
e2e_wait_for "Waiting 2 s"
e2e_keys 1 2
e2e_wait_for "Wait ended after" 10
took=$(ended_after Wait)
at_least "$took" 1.95 || e2e_fail "a key cut the wait short: $took s"
e2e_wait_for "Keys: 5"
[ "$(last_key)" = "Last key: 50 '2'" ] || e2e_fail "keys typed during the wait were lost: $(last_key)"

# A pause without a key runs its full time.
e2e_keys p
e2e_wait_for "Pausing up to 5 s"
e2e_wait_for "Pause ended after" 15
took=$(ended_after Pause)
at_least "$took" 4.95 || e2e_fail "the pause ended after $took s without a key"

e2e_keys Escape
e2e_wait_end
[ "$E2E_STATUS" = 0 ] || e2e_fail "status $E2E_STATUS after Esc"
e2e_check_stty
echo "waits: all checks passed"
