#!/usr/bin/env bash
# Every way out leaves the terminal as it was (stty -g reads the same before and after): Esc,
# SIGINT (also as Ctrl-C), SIGTERM, SIGHUP and SIGQUIT, at a key prompt and during a timed wait;
# a signal ends the program by that signal. A terminal that goes away ends the program too, and
# nothing is left running.
# Usage: terminal_signals.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

declare -A NUMBER=([INT]=2 [QUIT]=3 [HUP]=1 [TERM]=15)

# stop SIGNAL [w]: sends the signal at the key prompt, or during a wait with "w".
stop() {
  e2e_start env LC_ALL=C.UTF-8 "$DEMO"
  e2e_wait_for "Waiting for a key"
  if [ "${2:-}" = w ]; then
    e2e_keys w
    e2e_wait_for "Waiting 2 s"
  fi
  kill -s "$1" "$(e2e_pid)"
  e2e_wait_end
  [ "$E2E_STATUS" = $((128 + NUMBER[$1])) ] || e2e_fail "SIG$1: status $E2E_STATUS"
  e2e_check_stty
}

for sig in INT TERM HUP QUIT; do
  stop $sig
  stop $sig w
done

# Ctrl-C at the keyboard.
e2e_start env LC_ALL=C.UTF-8 "$DEMO"
e2e_wait_for "Waiting for a key"
e2e_keys C-c
e2e_wait_end
[ "$E2E_STATUS" = 130 ] || e2e_fail "Ctrl-C: status $E2E_STATUS"
e2e_check_stty

# The terminal goes away (its tmux server is killed): the program ends at once, unspinning.
e2e_start env LC_ALL=C.UTF-8 "$DEMO"
e2e_wait_for "Waiting for a key"
pid=$(e2e_pid)
e2e_tmux kill-server
gone() { [ ! -d "/proc/$pid" ] || [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
if ! e2e_poll 5 gone; then
  ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill -9 "$pid"
  e2e_fail "still running 5 s after its terminal went away, $ticks clock ticks of processor time"
fi

echo "signals: all checks passed"
