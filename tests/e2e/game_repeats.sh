#!/usr/bin/env bash
# Where the terminal description has rep and ech, runs of one character go out as the character
# and a repeat and runs of blanks as one erase; the terminal shows exactly what it shows without
# them. The same seeded game is played twice, with xterm-256color and with a copy of it without
# rep and ech, in UTF-8 and in the C locale, and its screens compared cell for cell.
# Usage: game_repeats.sh TELVA
. "$(dirname "$0")/game_lib.sh"

command -v tic >/dev/null && command -v infocmp >/dev/null || e2e_fail "tic and infocmp (ncurses-bin) are needed"
infocmp -x xterm-256color | grep -q 'rep=' || e2e_fail "this machine's xterm-256color has no rep"
mkdir -p "$E2E_DIR/terminfo"
infocmp -x xterm-256color |
  sed -e 's/^xterm-256color|[^,]*,/xterm-telva-plain|xterm-256color without rep and ech,/' \
    -e 's/\trep=[^,]*,//; s/ rep=[^,]*,//; s/\tech=[^,]*,//; s/ ech=[^,]*,//' |
  tic -x -o "$E2E_DIR/terminfo" - || e2e_fail "tic cannot make the plain description"
TERMINFO="$E2E_DIR/terminfo" infocmp -x xterm-telva-plain | grep -q 'rep=\|ech=' &&
  e2e_fail "the plain description still has rep or ech"

# screens LOCALE TERM: plays the first turns of a seeded game and keeps what the screen shows at
# each step in $E2E_DIR/screens.TERM.LOCALE, and the bytes sent in $E2E_DIR/bytes.TERM.LOCALE.
screens() {
  local out="$E2E_DIR/screens.$2.$1"
  e2e_start env TERMINFO="$E2E_DIR/terminfo" TERM="$2" LC_ALL="$1" "$TELVA" --seed 3 --pace 0.2
  wait_prompt
  visible >"$out"
  # Each key, then the screen it leads to, standing still.
  local step
  for step in "Right on 2" "Right on 3" "Down on 3" "Left on 2" "? help" "x on 1" "End drawn" \
    "End prompt"; do
    read -r key wanted <<<"$step"
    e2e_keys "$key"
    e2e_poll 10 shows $wanted || e2e_fail "TERM=$2 LC_ALL=$1: not the screen wanted after $key"
    visible >>"$out"
  done
  e2e_keys Escape
  ends_with 0
  cp "$E2E_DIR/output" "$E2E_DIR/bytes.$2.$1"
}
count() { grep -aoE "$1" "$2" | wc -l; }
# shows on N: the turn prompt with the card cursor on card N (seed 3 deals seven cards, so Down
# stays where it is; the help page sends it back to card 1); help: the help page; drawn: the
# prompt after a draw; prompt: the first form of the prompt again, once the computer has moved
# after the pass. Each standing still.
shows() {
  case $1 in
    on) snapshot && [ "$(cell 3 $((1 + 11 * ($2 - 1))) | cut -d' ' -f1)" = 97 ] && screen_is_still ;;
    help) e2e_shows "The game in brief:" && still_for 0.1 ;;
    drawn) e2e_shows "Play a card or Pass." && screen_is_still ;;
    prompt) e2e_shows "{Enter} {End}" && screen_is_still ;;
  esac
}

for locale in C.UTF-8 C; do
  screens "$locale" xterm-256color
  screens "$locale" xterm-telva-plain
  cmp -s "$E2E_DIR/screens.xterm-256color.$locale" "$E2E_DIR/screens.xterm-telva-plain.$locale" ||
    e2e_fail "LC_ALL=$locale: the screens differ with rep and ech: $(diff "$E2E_DIR/screens.xterm-telva-plain.$locale" "$E2E_DIR/screens.xterm-256color.$locale" | head -6)"
  with=$E2E_DIR/bytes.xterm-256color.$locale
  without=$E2E_DIR/bytes.xterm-telva-plain.$locale
  [ "$(count $'\e\\[[0-9]+b' "$with")" -gt 0 ] || e2e_fail "LC_ALL=$locale: no repeat was sent"
  [ "$(count $'\e\\[[0-9]+X' "$with")" -gt 0 ] || e2e_fail "LC_ALL=$locale: no erase was sent"
  [ "$(count $'\e\\[[0-9]+[bX]' "$without")" -eq 0 ] || e2e_fail "LC_ALL=$locale: repeats without rep"
  echo "LC_ALL=$locale: $(wc -c <"$with") bytes with rep and ech, $(wc -c <"$without") without"
done

echo "game repeats: all checks passed"
