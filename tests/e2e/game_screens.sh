#!/usr/bin/env bash
# The game's screens in a real terminal, in characters and colours: the title, the key legend, the
# first board, the help page and the board again after it; then the C locale, where the boxes are
# the terminal's line drawing and not letters.
# Usage: game_screens.sh TELVA
. "$(dirname "$0")/game_lib.sh"

# Twice the game's own pace, so the title and the legend stay long enough (10 s each) to be read even
# while the machine is busy building: at 1.5 s each a loaded run once missed the legend, and at
# 5 s one on a machine twenty times slower than this one did.
WHAT="title"
game_start --seed 7 --pace 2
e2e_wait_for "Version 1.6" 10
snapshot
expect_row 25 "     Version 1.6"
expect_colour 25 6 16 90
# Two black bands over columns 17..59 of the cards, the name in yellow on the upper one.
band=$(printf '%-43s' "     T  E  L  V  A")
[ "$(text_at 9 17 59)" = "$band" ] || e2e_fail "title: row 9 reads \"$(text_at 9 17 59)\""
expect_colour 9 17 59 93
for r in 8 10 14 15 16; do
  [ "$(text_at "$r" 17 59)" = "$(printf '%43s' '')" ] || e2e_fail "title: band row $r is not blank"
  [ -z "$(awk -v r="$r" '$1 == r && $2 >= 17 && $2 <= 59 && $4 != 40' "$E2E_DIR/cells")" ] ||
    e2e_fail "title: band row $r is not black"
done
# Four rows of seven cards behind the band, each in its colour's background.
for r in 1 7 13 19; do
  for c in 1 12 23 34 45 56 67; do
    [ "$(cell "$r" "$c" | cut -d' ' -f4)" = "┌" ] || e2e_fail "title: no card at ($r, $c)"
    case $(cell "$r" "$c" | cut -d' ' -f2) in 41 | 42 | 43 | 44 | 45) ;;
      *) e2e_fail "title: the card at ($r, $c) has no card colour: $(cell "$r" "$c")" ;;
    esac
  done
done

WHAT="key legend"
e2e_wait_for "OUND mode is OFF." 10
snapshot
expect_row 25 "  {S}OUND mode is OFF.   {C}HEAT mode is OFF.    {?}: Help.    {Esc}: Quit."
expect_colour 25 3 5 93
expect_colour 25 6 25 37
expect_colour 25 26 28 93
expect_colour 25 63 67 93

WHAT="first board"
e2e_wait_gone "OUND mode is OFF." 10
wait_prompt
snapshot
expect_row 1 "                ─────      T    E    L    V    A      ─────"
expect_colour 1 17 60 37
for slot in 1 2 3 4 5 6 7; do
  c=$((1 + 11 * (slot - 1)))
  want_fg=$([ "$slot" = 1 ] && echo 97 || echo 37)
  got=$(cell 3 "$c")
  [ "${got%% *}" = "$want_fg" ] && [ "${got##* }" = "┌" ] ||
    e2e_fail "first board: card $slot's corner is \"$got\" (want frame colour $want_fg)"
  got=$(cell 7 $((c + 8)))
  [ "${got%% *}" = "$want_fg" ] && [ "${got##* }" = "┘" ] ||
    e2e_fail "first board: card $slot's last corner is \"$got\" (want frame colour $want_fg)"
done
[ -z "$(text_at 3 76 80 | tr -d ' ')" ] || e2e_fail "first board: something right of the hand"
# The card in play, a number card, with its label; the prompt; the computer's seven cards.
[ "$(cell 19 68 | cut -d' ' -f4)" = "┌" ] || e2e_fail "first board: no card in play at (19, 68)"
[ "$(cell 23 76 | cut -d' ' -f4)" = "┘" ] || e2e_fail "first board: the card in play is not whole"
grep -q '^│ [0-9]' <<<"$(text_at 20 68 70)" ||
  e2e_fail "first board: the card turned up is not a number card"
grep -q '^Your turn\.  ← ↑ ↓ →   {S} {C} {?}   {Enter} {End} ' <(row 20) ||
  e2e_fail "first board: no full prompt on row 20"
expect_colour 20 1 10 93
expect_row 25 "Computer has  █ █ █ █ █ █ █ = 7                                   Card in Play"
for r in 2 8 9 10 11 12 13 14 15 16 17 18; do  # no eighth card, nothing else
  [ -z "$(row $r)" ] || e2e_fail "first board: row $r is not empty: $(row $r)"
done
# The screen-reading player finds seven cards, the first selected, a number card in play.
if command -v python3 >/dev/null 2>&1; then
  player read | grep -q '^hand \([BGRYX][0-9DRSW4]* \)\{6\}[BGRYX][0-9DRSW4]*; cursor 1; in play [BGRY][0-9];' ||
    e2e_fail "first board: the player reads $(player read)"
fi
board=$(visible)

WHAT="help page"
e2e_keys '?'
e2e_wait_for "The game in brief:" 5
snapshot
expect_row 1 "The game in brief:  Play a card that matches the last card played in color or"
expect_colour 1 1 18 36
expect_colour 1 19 78 37
grep -q "Press a key to play\.$" <(row 24) || e2e_fail "help page: no \"Press a key to play.\""
e2e_not_shows "Your turn." || e2e_fail "help page: the board shows through"
e2e_keys x
e2e_wait_gone "The game in brief:" 5
wait_prompt
[ "$(visible)" = "$board" ] ||
  e2e_fail "the board after the help page differs: $(diff <(echo "$board") <(visible) | head -6)"
e2e_keys Escape
ends_with 0

# The C locale: boxes in line drawing (x q l k m j with the line-drawing attribute), blocks and
# arrows as whatever the terminal has for them, never as letters.
WHAT="C locale"
e2e_start env LC_ALL=C LANG=C "$TELVA" --seed 7 --pace 0
wait_prompt
snapshot
expect_cell 3 1 "97 42 a l"
expect_cell 3 2 "97 42 a q"
expect_cell 3 9 "97 42 a k"
expect_cell 4 1 "97 42 a x"
expect_cell 7 1 "97 42 a m"
expect_cell 7 9 "97 42 a j"
expect_cell 3 12 "37 44 a l"
expect_cell 1 17 "37 40 a q"
expect_cell 19 68 "37 $(cell 20 69 | cut -d' ' -f2) a l"
for column in 15 17; do
  case $(cell 25 "$column") in "37 40 a 0" | "37 40 - #") ;;
    *) e2e_fail "C locale: the computer's card at (25, $column) is \"$(cell 25 "$column")\"" ;;
  esac
done
case "$(cell 20 13)$(cell 20 15)" in "37 40 a ,37 40 a -" | "37 40 - <37 40 - ^") ;;
  *) e2e_fail "C locale: the prompt's arrows are \"$(cell 20 13)\" \"$(cell 20 15)\"" ;;
esac
# No box made of letters: every q on the board's frames is line drawing.
letters=$(awk '$5 !~ /a/ && ($6 == "q" || $6 == "x" || $6 == "l") && $1 != 20 && $1 != 25' "$E2E_DIR/cells" | head -3)
[ -z "$letters" ] || e2e_fail "C locale: box letters without line drawing: $letters"
e2e_keys Escape
ends_with 0

echo "game screens: all checks passed"
