#!/usr/bin/env bash
# The game in lines, run as a program: the example client plays whole runs through --text=json
# following only the protocol; the plain game fed the same commands ends with the same totals; it
# needs no terminal and writes no escape sequence; a closed reader or the end of input ends it
# cleanly; and in a real terminal it is plain lines typed and read.
set -u
TELVA=$1
CLIENT=$2
. "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null 2>&1 || { echo "text: python3 is needed"; exit 77; }

# Whole runs by the client, against both computers.
for run in "5 classic 4" "21 classic 3" "12 strong 2"; do
  set -- $run
  WHAT="client seed $1 against $2"
  python3 "$CLIENT" --telva "$TELVA" --seed "$1" --computer "$2" --games "$3" \
    --record "$E2E_DIR/commands" >"$E2E_DIR/summary" 2>"$E2E_DIR/err" ||
    e2e_fail "$WHAT: $(cat "$E2E_DIR/err")"
  grep -q "^TELVA: $3 games, you won" "$E2E_DIR/summary" || e2e_fail "$WHAT: $(cat "$E2E_DIR/summary")"
  # The plain game, the same commands, no terminal at all: the same last line.
  status=0
  setsid "$TELVA" --text --pace 0 --no-stats --seed "$1" --computer="$2" <"$E2E_DIR/commands" \
    >"$E2E_DIR/plain" 2>"$E2E_DIR/err" || status=$?
  [ "$status" = 0 ] || e2e_fail "$WHAT, plain: status $status: $(cat "$E2E_DIR/err")"
  # (The run's line alone: the lifetime after it counts this run's games too.)
  last=$(tail -n 1 "$E2E_DIR/plain") summary=$(cat "$E2E_DIR/summary")
  [ "${last%% Lifetime against *}" = "${summary%% Lifetime against *}" ] ||
    e2e_fail "$WHAT, plain: ends \"$last\", not \"$summary\""
  if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$E2E_DIR/plain"; then
    e2e_fail "$WHAT, plain: a control character in the output"
  fi
done

# Without TERM, in TERM=dumb: the same lines as the last run's.
for term in "-u TERM" "TERM=dumb"; do
  env $term "$TELVA" --text --pace 0 --no-stats --seed "$1" --computer="$2" <"$E2E_DIR/commands" >"$E2E_DIR/again" 2>&1 ||
    e2e_fail "env $term: status $?"
  cmp -s "$E2E_DIR/again" "$E2E_DIR/plain" || e2e_fail "env $term: other lines than with TERM set"
done

# The end of input ends the run as Esc does: status 0, the run's line last.
status=0
"$TELVA" --text --pace 0 --seed 5 </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" = 0 ] && [ ! -s "$E2E_DIR/err" ] || e2e_fail "end of input: status $status, $(cat "$E2E_DIR/err")"
[ "$(tail -n 1 "$E2E_DIR/out")" = "TELVA: no game was played to its end." ] ||
  e2e_fail "end of input: ends \"$(tail -n 1 "$E2E_DIR/out")\""

# A reader that goes away: the game ends at once with status 1 and one line, not by SIGPIPE.
( yes h | "$TELVA" --text --pace 0 --seed 5 2>"$E2E_DIR/err" | head -n 2 >/dev/null
  echo "${PIPESTATUS[1]}" >"$E2E_DIR/pipe_status" )
[ "$(cat "$E2E_DIR/pipe_status")" = 1 ] || e2e_fail "closed pipe: status $(cat "$E2E_DIR/pipe_status")"
[ "$(cat "$E2E_DIR/err")" = "telva: standard output was closed, so the run ended" ] ||
  e2e_fail "closed pipe: standard error \"$(cat "$E2E_DIR/err")\""

# In a real terminal the title and the legend end at a line typed, as at a key on the board (at
# this pace each stands 100 s), and the lines typed then answer nothing.
e2e_start env LC_ALL=C.UTF-8 "$TELVA" --text --pace 20 --seed 5 --no-stats
e2e_wait_for "TELVA, version" 10
e2e_keys Enter
e2e_wait_for "Sound is off and cheat is off." 10
e2e_literal "x"
e2e_keys Enter
e2e_wait_for "Your turn: you can play 1 or 4, or d to draw." 10
e2e_not_shows "Type a card's number" || e2e_fail "a line typed in the opening was refused later"
e2e_literal "q"
e2e_keys Enter
e2e_wait_end 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "q after the opening: status $E2E_STATUS"

# In a real terminal: the sentences as lines, typed commands answered, no full screen.
e2e_start env LC_ALL=C.UTF-8 "$TELVA" --text --pace 0 --seed 5 F
e2e_wait_for "Your turn: you can play 1 or 4, or d to draw." 10
e2e_literal "h"
e2e_keys Enter
hand_said_twice() { [ "$(e2e_screen | grep -c '^Your hand: ')" -ge 2 ]; }
e2e_poll 10 hand_said_twice || e2e_fail "h did not say the hand again"
e2e_literal "q"
e2e_keys Enter
e2e_wait_end 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "q in a terminal: status $E2E_STATUS"
if grep -q $'\x1b\[?1049h' "$E2E_DIR/output" 2>/dev/null; then
  e2e_fail "the text game switched to the alternate screen"
fi
e2e_check_stty

echo "text: all checks passed"
