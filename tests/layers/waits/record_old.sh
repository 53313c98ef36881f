#!/usr/bin/env bash
# The check's own fixture: waits of a test's own, and waits that are none (see check_waits.py).
. "$(dirname "$0")/lib.sh"
"$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/in" >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
# Bare: the loop record.sh had, a fixed number of tries of 0.05 s.
for _ in $(seq 100); do grep -q "or p to pass" "$E2E_DIR/out" && break; sleep 0.05; done
# Bare: sleeps until the file comes, with no deadline at all.
while [ ! -s "$E2E_DIR/out" ]; do
  e2e_nap 0.1
done
# Bare: tries of the shared poll, a fixed number of them.
for try in {1..3}; do
  e2e_poll 1 test -s "$E2E_DIR/out" && break
done
# Bare: a loop over data that stops once something has happened.
for name in out err; do
  [ -s "$E2E_DIR/$name" ] && break
  sleep 0.2
done
# None: the shared poll; a single sleep that shows nothing happens meanwhile; a pause at each of
# a list of terminal types; a scenario played a fixed number of times; quoted words.
e2e_poll 5 grep -q "or p to pass" "$E2E_DIR/out" || e2e_fail "never asked"
sleep 0.5
e2e_shows "Play again?" || e2e_fail "a click beside the answers answered"
for terminal in xterm screen; do
  e2e_start env TERM="$terminal" "$TELVA"
  sleep 0.3
  e2e_shows "Keys: " || e2e_fail "while it sleeps; done"
done
for try in $(seq 12); do
  e2e_keys C-z
  e2e_poll 5 suspended || e2e_fail "try $try: while sleep do done"
done
cat <<END
while true; do sleep 1; done
END
