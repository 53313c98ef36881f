#!/usr/bin/env bash
# The test pattern in a real terminal: box characters as Unicode in a UTF-8 locale and as line
# drawing in the C locale, the sixteen PC colours on the eight backgrounds in 16, 8 and no colours,
# blinking, and the screen's last cell written without scrolling.
# Usage: terminal_pattern.sh TELVA TERM_DEMO
. "$(dirname "$0")/lib.sh"
DEMO=$2

# PC colour -> ANSI colour: the PC has blue as bit 0 and red as bit 2.
ANSI=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)

# cell ROW COLUMN: "FG BG ATTRIBUTES CHARACTER" of one cell.
cell() { awk -v r="$1" -v c="$2" '$1 == r && $2 == c { print $3, $4, $5, $6 }' "$E2E_DIR/cells"; }

expect_cell() {
  local got
  got=$(cell "$1" "$2")
  [ "$got" = "$3" ] || e2e_fail "$MODE: cell ($1, $2) is \"$got\", not \"$3\""
}

# The colour table: row 7 + fg, one cell per background at column 4 + 4 x bg.
check_colours() {
  local depth=$1 fg bg a want_fg want_attr
  for fg in $(seq 0 15); do
    a=${ANSI[$fg]}
    for bg in $(seq 0 7); do
      case $depth in
        16) want_fg=$([ "$a" -lt 8 ] && echo $((30 + a)) || echo $((90 + a - 8)))
            want_attr=- ;;
        8) want_fg=$((30 + a % 8))
           want_attr=$([ "$fg" -ge 8 ] && echo b || echo -) ;;
      esac
      expect_cell $((7 + fg)) $((4 + 4 * bg)) \
        "$want_fg $((40 + ${ANSI[$bg]})) $want_attr $(printf '%X' "$fg")"
    done
  done
}

show_pattern() {
  MODE="TERM=$1 LC_ALL=$2"
  E2E_TERM=$1
  e2e_start env LC_ALL="$2" LANG="$2" "$DEMO"
  e2e_wait_for "Waiting for a key"
  e2e_cells >"$E2E_DIR/cells"
}

finish() {
  # Nothing scrolled, though the last cell of the screen was written.
  e2e_screen | head -1 | grep -q '^TELVA terminal check' || e2e_fail "$MODE: the screen scrolled"
  e2e_keys Escape
  e2e_wait_end
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$MODE: status $E2E_STATUS after Esc"
  e2e_check_stty
}

# A UTF-8 locale in a terminal of 256 colours.
show_pattern tmux-256color C.UTF-8
e2e_shows "UTF-8, 16 colours" || e2e_fail "$MODE: not found to be UTF-8 with 16 colours"
e2e_screen | sed -n 3p | grep -qF 'Glyphs: │┐└─┘┌█↑↓→←' || e2e_fail "$MODE: wrong glyphs"
e2e_screen | sed -n 3,5p | grep -qF '┌──┐' || e2e_fail "$MODE: no box"
e2e_screen | sed -n 4p | grep -qF '│██│' || e2e_fail "$MODE: no box"
e2e_screen | sed -n 5p | grep -qF '└──┘' || e2e_fail "$MODE: no box"
check_colours 16
expect_cell 7 40 "93 44 k B"
expect_cell 25 80 "37 40 - ┘"
expect_cell 25 79 "37 40 - ─"
finish

# 8 colours: the bright ones by bold.
show_pattern screen C.UTF-8
e2e_shows "UTF-8, 8 colours" || e2e_fail "$MODE: not found to have 8 colours"
check_colours 8
expect_cell 7 40 "33 44 bk B"
finish

# The C locale: the terminal's line drawing, not letters of the alphabet.
show_pattern screen C
e2e_shows "line drawing, 8 colours" || e2e_fail "$MODE: not found to be without UTF-8"
# In line-drawing mode x k m q j l are the lines and corners, 0 the block, - . + , the arrows.
glyphs=""
for column in $(seq 9 19); do glyphs+=$(cell 3 "$column"); glyphs+=";"; done
want="37 40 a x;37 40 a k;37 40 a m;37 40 a q;37 40 a j;37 40 a l;37 40 a 0;37 40 a -;37 40 a .;"
want+="37 40 a +;37 40 a ,;"
[ "$glyphs" = "$want" ] || e2e_fail "$MODE: glyphs are \"$glyphs\", not \"$want\""
expect_cell 25 80 "37 40 a j"
finish

# No colours at all: bright by bold, backgrounds by reverse video.
show_pattern vt100 C
e2e_shows "line drawing, 0 colours" || e2e_fail "$MODE: not found to be without colours"
expect_cell 7 4 "- - - 0"
expect_cell 16 8 "- - br 9"
expect_cell 7 40 "- - bkr B"
finish

echo "pattern: all checks passed"
