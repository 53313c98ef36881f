#!/usr/bin/env bash
# The keys of the player's turn in a real terminal: the sound toggle with its beeps, the three
# cheat displays of the computer's cards, a card the rules refuse, drawing and then passing.
# At pace 1, so that every message stays up as long as a player sees it.
# Usage: game_keys.sh TELVA
. "$(dirname "$0")/game_lib.sh"
need_python

bells() { tr -cd '\a' <"$E2E_DIR/output" | wc -c; }
bells_are() { [ "$(bells)" -eq "$1" ]; }
expect_bells() { e2e_poll 3 bells_are "$1" || e2e_fail "$WHAT: $(bells) beeps, not $1"; }
# The computer's cards on row 25 from column 15 up to the "=", one "colour:text" a line.
computer_cards() {
  snapshot
  awk '$1 != 25 || $2 < 15 { next }
       NF < 6 { if (word != "") print colour ":" word; word = ""; next }
       $6 == "=" { exit }
       { if (word == "") colour = $3; word = word $6 }' "$E2E_DIR/cells"
}

game_start F --seed 7 --tones=bell
e2e_wait_for "T  E  L  V  A" 5
e2e_keys x
wait_prompt
start_bells=$(bells)
hand=$(player read)

WHAT="sound on"
e2e_keys S
e2e_wait_for "SOUND prompt ON" 3
expect_bells $((start_bells + 1))
e2e_wait_gone "SOUND prompt ON" 3
expect_row 25 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
[ "$(player read)" = "$hand" ] || e2e_fail "$WHAT: the board changed: $(player read)"

WHAT="cheat"
e2e_keys C
e2e_wait_for "CHEAT mode ON" 3
e2e_wait_gone "CHEAT mode ON" 3
cheat=$(computer_cards)
[ "$(wc -l <<<"$cheat")" = 7 ] || e2e_fail "$WHAT: not seven cards: $cheat"
grep -qv ':█$' <<<"$cheat" && e2e_fail "$WHAT: not blocks: $cheat"
grep -qv '^\(94\|32\|31\|93\|35\):' <<<"$cheat" && e2e_fail "$WHAT: not in card colours: $cheat"

WHAT="supercheat"
e2e_keys C
e2e_wait_for "SUPERCHEAT mode ON" 3
snapshot
expect_colour 25 1 10 95
expect_colour 25 12 18 37
e2e_wait_gone "SUPERCHEAT mode ON" 3
super=$(computer_cards)
grep -q '^Computer has  [0-9DRSWX ]* = 7 ' <<<"$(row 25)" ||
  e2e_fail "$WHAT: row 25 reads \"$(row 25)\""
# Each card's value in the colour its block had.
[ "$(cut -d: -f1 <<<"$super")" = "$(cut -d: -f1 <<<"$cheat")" ] ||
  e2e_fail "$WHAT: the values' colours $(tr '\n' ' ' <<<"$super")differ from the blocks' $(tr '\n' ' ' <<<"$cheat")"

WHAT="cheat off"
e2e_keys c
e2e_wait_for "CHEAT mode OFF" 3
e2e_wait_gone "CHEAT mode OFF" 3
expect_row 25 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
snapshot
expect_colour 25 1 40 37

WHAT="refused card"
refusal=$(player refuse)
grep -q "Can't play that card:  Wrong color or value\.\|You must play your .* cards first\." \
  <<<"$refusal" || e2e_fail "$WHAT: $refusal"
[ "$(player read)" = "$hand" ] || e2e_fail "$WHAT: the board changed: $(player read)"

WHAT="draw"
# The sound is still on: the prompt shown again after the draw beeps.
before=$(bells)
e2e_keys End
e2e_wait_for "Play a card or Pass." 3
expect_bells $((before + 1))
grep -q '^Your turn\.   Play a card or Pass\.   {?} {End}' <<<"$(row 20)" ||
  e2e_fail "$WHAT: row 20 reads \"$(row 20)\""
drawn=$(player read)
[ "$(sed 's/; cursor.*//' <<<"$drawn" | wc -w)" = 9 ] || e2e_fail "$WHAT: not eight cards: $drawn"
[ "${drawn#*; cursor 1;}" != "$drawn" ] || e2e_fail "$WHAT: the cursor is not on card 1: $drawn"

WHAT="sound off"
e2e_keys s
e2e_wait_for "SOUND prompt OFF" 3
e2e_wait_gone "SOUND prompt OFF" 3
quiet=$(bells)

WHAT="pass"
e2e_keys End
e2e_wait_for " Passing . . . ." 3
snapshot
expect_colour 20 2 16 93
e2e_wait_for "Computer's turn." 5
wait_prompt 15
grep -q '^Your turn\.  ← ↑ ↓ →' <<<"$(row 20)" || e2e_fail "$WHAT: no new turn: $(row 20)"
after=$(player read)
[ "$after" != "$drawn" ] || e2e_fail "$WHAT: the computer did not move"
[ "$(bells)" = "$quiet" ] || e2e_fail "$WHAT: beeps with the sound off"

e2e_keys Escape
ends_with 0
echo "game keys: all checks passed"
