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
  for keys in Right Right Down Left "?" x End End; do
    e2e_keys "$keys"
    sleep 0.3
    e2e_poll 10 steady_prompt_or_help || e2e_fail "TERM=$2 LC_ALL=$1: no steady screen after $keys"
    visible >>"$out"
  done
  e2e_keys Escape
  ends_with 0
  cp "$E2E_DIR/output" "$E2E_DIR/bytes.$2.$1"
}
count() { grep -aoE "$1" "$2" | wc -l; }
# The turn prompt standing still, or the help page ("?" brings it up, x takes it away).
steady_prompt_or_help() { screen_is_still || e2e_shows "The game in brief:"; }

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
