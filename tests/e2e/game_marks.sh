#!/usr/bin/env bash
# Colour marks in a real terminal: without colour (TERM=vt100, or NO_COLOR on a colour terminal)
# every card carries its colour's letter, nothing is coloured and the card cursor is still a bold
# frame; --marks=on puts the letters on a colour terminal too; the default there, --marks=off and
# an empty NO_COLOR draw as before. The cheat lines show letters. Every ending leaves the terminal
# as it was.
# Usage: game_marks.sh TELVA
. "$(dirname "$0")/game_lib.sh"

# Seed 3 deals the player Y6, R Reverse, R0, Y3, B Reverse, G D2, G8 and turns up a blue 5.
LETTERS="│██████Y│  │      R│  │      R│  │██████Y│  │      B│  │      G│  │      G│"
PLAIN="│███████│  │       │  │       │  │███████│  │       │  │       │  │       │"
CHEAT='^Computer has  \([BGRYW] \)\{7\}= 7 '
SUPERCHEAT='^Computer has  \(\([BGRY]\([0-9]\|D2\|R\|S\)\|W\|WD4\) \)\{7\}= 7 '

# run TERM ENVIRONMENT ARGS...: the game on that terminal type with the environment's NAME=VALUE
# words ("-" for none), at its first prompt, snapshot taken.
run() {
  local envs=()
  E2E_TERM=$1
  [ "$2" = - ] || read -r -a envs <<<"$2"
  shift 2
  e2e_start env LC_ALL=C.UTF-8 LANG=C.UTF-8 "${envs[@]}" "$TELVA" "$@" --seed 3 --pace 0.1 F
  wait_prompt
  snapshot
}

no_colour_anywhere() {
  local coloured
  coloured=$(awk '$3 != "-" || $4 != "-"' "$E2E_DIR/cells" | head -3)
  [ -z "$coloured" ] || e2e_fail "$WHAT: cells in colour: $coloured"
}

some_card_colours() {
  [ -n "$(awk '$4 ~ /^4[1-5]$/' "$E2E_DIR/cells" | head -1)" ] ||
    e2e_fail "$WHAT: no card is coloured"
}

# The hand's interior row 3 and the card in play's.
expect_marks() {
  [ "$(text_at 6 1 75)" = "$1" ] || e2e_fail "$WHAT: row 6 reads \"$(text_at 6 1 75)\""
  [ "$(text_at 22 68 76)" = "$2" ] || e2e_fail "$WHAT: the card in play's row 22 reads \"$(text_at 22 68 76)\""
}

# Without colour the cards are in reverse video; the card cursor's frame alone is bold as well.
cursor_is_bold() {
  local c slot attrs
  for slot in 1 2 3 4 5 6 7; do
    c=$((1 + 11 * (slot - 1)))
    for cellpos in "3 $c" "7 $c" "5 $c" "5 $((c + 8))" "3 $((c + 4))"; do
      attrs=$(cell $cellpos | cut -d' ' -f3)
      case "$slot:$attrs" in
        1:br | 1:bra) ;;
        1:*) e2e_fail "$WHAT: the card cursor's frame at ($cellpos) is \"$attrs\", not bold reverse" ;;
        *:r | *:ra) ;;
        *) e2e_fail "$WHAT: card $slot's frame at ($cellpos) is \"$attrs\", not plain reverse" ;;
      esac
    done
  done
}

# The toggle's confirmation stands for a tenth of a second at this pace, too short to be sure of
# seeing it on a busy machine, so each line is awaited for itself: neither pattern matches blocks.
row25_matches() { grep -q "$1" <(row 25); }
cheat_lines() {
  e2e_keys c
  e2e_poll 5 row25_matches "$CHEAT" || e2e_fail "$WHAT: cheat line \"$(row 25)\""
  e2e_keys c
  e2e_poll 5 row25_matches "$SUPERCHEAT" || e2e_fail "$WHAT: supercheat line \"$(row 25)\""
}

quit() {
  e2e_keys Escape
  ends_with 0
}

WHAT="vt100"
run vt100 -
no_colour_anywhere
expect_marks "$LETTERS" "│      B│"
cursor_is_bold
cheat_lines
quit

WHAT="NO_COLOR=1"
run xterm-256color NO_COLOR=1
no_colour_anywhere
expect_marks "$LETTERS" "│      B│"
cursor_is_bold
# The card cursor moves as before and stays the one bold frame.
e2e_keys Right
card2_bold() { snapshot && [ "$(cell 3 12 | cut -d' ' -f3)" = "br" ]; }
e2e_poll 5 card2_bold || true
[ "$(cell 3 12 | cut -d' ' -f3)" = "br" ] || e2e_fail "$WHAT: card 2 is not bold after Right: $(cell 3 12)"
[ "$(cell 3 1 | cut -d' ' -f3)" = "r" ] || e2e_fail "$WHAT: card 1 is still bold after Right: $(cell 3 1)"
cheat_lines
quit

WHAT="--marks=on in colour"
run xterm-256color - --marks=on
some_card_colours
expect_marks "$LETTERS" "│      B│"
# The letter in the face's white on the card's ground: brown for yellow, red, blue, green.
expect_cell 6 8 "97 43 - Y"
expect_cell 6 19 "97 41 - R"
expect_cell 6 63 "97 42 - G"
expect_cell 22 75 "97 44 - B"
cheat_lines
quit

WHAT="default in colour"
run xterm-256color -
some_card_colours
expect_marks "$PLAIN" "│       │"
cheat_blocks=$(printf '█ %.0s' 1 2 3 4 5 6 7)
# The confirmation stands a tenth of a second at this pace: what is waited for is the line it
# leaves, blocks in the cards' colours (plain ones are light grey).
cheat_blocks_shown() {
  grep -qF "Computer has  $cheat_blocks= 7" <(row 25) || return 1
  snapshot
  case $(cell 25 15 | cut -d' ' -f1) in 94 | 32 | 31 | 93 | 35) ;; *) return 1 ;; esac
}
e2e_keys c
e2e_poll 5 cheat_blocks_shown || e2e_fail "$WHAT: cheat line \"$(row 25)\", $(cell 25 15)"
quit

WHAT="NO_COLOR=1 --marks=off"
run xterm-256color NO_COLOR=1 --marks=off
no_colour_anywhere
expect_marks "$PLAIN" "│       │"
quit

WHAT="empty NO_COLOR"
run xterm-256color NO_COLOR=
some_card_colours
expect_marks "$PLAIN" "│       │"
quit

echo "PASS: colour marks"
