#!/usr/bin/env bash
# The strong computer in a real terminal: a whole hand against it at pace 0, played by the
# screen-reading player to "Play again?", then n; and a value --computer does not take.
# Usage: game_strong.sh TELVA
. "$(dirname "$0")/game_lib.sh"
need_python

WHAT="a value it does not take"
err=$("$TELVA" --computer=best 2>&1 >/dev/null) && rc=0 || rc=$?
[ "$rc" = 2 ] || e2e_fail "$WHAT: exit status $rc, not 2"
[ "$err" = "telva: --computer takes classic, strong or easy, for example --computer=strong" ] ||
  e2e_fail "$WHAT: standard error reads \"$err\""

WHAT="a hand against the strong computer"
game_start F --seed 31 --computer=strong --pace 0
wait_prompt
player play-hand 90
snapshot
grep -q '^\(You win!   Your score is\|Computer wins!   Computer.s score is\) [0-9]* points\?\.$' \
  <<<"$(message 18)" || e2e_fail "$WHAT: row 18 reads \"$(message 18)\""
[ "$(message 22)" = "Play again?  (Y, n)" ] || e2e_fail "$WHAT: row 22 reads \"$(message 22)\""
echo "$WHAT: $(message 18)"
e2e_keys n
ends_with 0

echo "game strong: all checks passed"
