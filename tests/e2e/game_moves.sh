#!/usr/bin/env bash
# A hand played in a real terminal, its frames sent with the short moves (CR, line feed, reverse
# index, backspace, the column or row alone) where the terminal description has them: before
# every key the test bot presses, every cell of the screen in tmux (character, colours,
# attributes) is the scripted back end's screen of the same hand, as screen_cells turns it into
# what the terminal shows. For TERM xterm-256color, screen-256color, tmux-256color, linux and
# vt100, each in UTF-8 and with LANG=C (E2E_MOVES_TERMS names fewer types, for a quick look).
# Usage: game_moves.sh TELVA SCREEN_CELLS
. "$(dirname "$0")/game_lib.sh"
CELLS=$2
command -v infocmp >/dev/null || e2e_fail "infocmp (ncurses-bin) is needed"
SEED=3

# matches N: the screen now is the N-th screen of the expected ones ($E2E_DIR/screen.N); the
# differences are in $E2E_DIR/differences.
matches() {
  e2e_cells | awk '{ bg = $4 == "-" ? 40 : $4 }
    NF == 6 { print $1, $2, $3, bg, $5, $6; next }
    bg != 40 || $5 ~ /r/ { print $1, $2, "-", bg, ($5 ~ /r/ ? "r" : "-") }' >"$E2E_DIR/shown"
  # A "?" stands for a line-drawing character the terminal in the test cannot show.
  awk 'NR == FNR { want[$1 " " $2] = $0; next }
    { key = $1 " " $2; w = want[key]; delete want[key]
      split(w, f, " "); if (f[6] == "?" && NF == 6) { $6 = "?" }
      if ($0 != w) print "shown: " $0 "   wanted: " (w == "" ? "(nothing)" : w) }
    END { for (k in want) print "shown: (nothing)   wanted: " want[k] }' \
    "$E2E_DIR/screen.$1" "$E2E_DIR/shown" | sort >"$E2E_DIR/differences"
  [ ! -s "$E2E_DIR/differences" ]
}

# press NAME: the key as screen_cells names it.
press() {
  case $1 in
    RIGHT) e2e_keys Right ;; LEFT) e2e_keys Left ;; UP) e2e_keys Up ;; DOWN) e2e_keys Down ;;
    END) e2e_keys End ;; ENTER) e2e_keys Enter ;; ESC) e2e_keys Escape ;;
    CHAR) e2e_literal "$(printf '%b' "\\$(printf '%03o' "$2")")" ;;
    *) e2e_fail "no such key: $*" ;;
  esac
}

# plays TERM LOCALE: the hand under that terminal type and locale, every screen compared.
plays() {
  local term=$1 locale=$2 mode=utf8 shown=yes
  [ "$locale" = C ] && mode=narrow
  # The Linux console draws lines with its own font's codes after SGR 11, which tmux ignores.
  [ "$term" = linux ] && [ "$mode" = narrow ] && shown=no
  infocmp "$term" >/dev/null 2>&1 || e2e_fail "this machine has no description of $term"
  local colours pairs acsc
  colours=$(tput -T "$term" colors)
  pairs=$(tput -T "$term" pairs 2>/dev/null || echo 0)
  acsc=$(tput -T "$term" acsc 2>/dev/null || true)
  "$CELLS" "$SEED" "$colours" "$pairs" "$mode" "$acsc" "$shown" >"$E2E_DIR/expected" ||
    e2e_fail "screen_cells failed"
  rm -f "$E2E_DIR"/screen.*
  awk -v dir="$E2E_DIR" '/^screen$/ { n++; next } /^key / || /^end$/ { next }
    { print > (dir "/screen." n) }' "$E2E_DIR/expected"
  local screens
  screens=$(grep -c '^screen$' "$E2E_DIR/expected")
  [ "$screens" -gt 10 ] || e2e_fail "$term, $locale: only $screens screens in the hand"
  e2e_start env -u NO_COLOR TERM="$term" LC_ALL="$locale" LANG="$locale" "$TELVA" F --seed "$SEED" \
    --pace 0 --tones=off
  local n=0 line
  # shellcheck disable=SC2086 # a key's line splits into its name and code
  while read -r line; do
    case $line in
      screen)
        n=$((n + 1))
        e2e_poll 5 matches "$n" ||
          e2e_fail "$term, $locale: screen $n of $screens differs: $(head -5 "$E2E_DIR/differences")"
        ;;
      key\ *) press ${line#key } ;;  # unquoted: "CHAR 103" is the name and the code
    esac
  done <"$E2E_DIR/expected"
  # The short steps were taken: backspace, and reverse index (all five descriptions have both).
  LC_ALL=C grep -q $'\b' "$E2E_DIR/output" || e2e_fail "$term, $locale: no backspace was sent"
  LC_ALL=C grep -qF $'\eM' "$E2E_DIR/output" || e2e_fail "$term, $locale: no reverse index was sent"
  e2e_keys n
  e2e_wait_end
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$term, $locale: status $E2E_STATUS"
  e2e_check_stty
  echo "$term, $locale: all $screens screens of the hand the same as the game's, cell by cell"
}

for term in ${E2E_MOVES_TERMS:-xterm-256color screen-256color tmux-256color linux vt100}; do
  for locale in C.UTF-8 C; do
    plays "$term" "$locale"
  done
done
echo "game moves: all checks passed"
