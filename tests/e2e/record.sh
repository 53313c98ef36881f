#!/usr/bin/env bash
# The lifetime record, run as a player runs the game: whole runs against both computers, then
# telva --stats shows what they scored; --no-stats leaves it alone; a damaged record is moved
# aside with one line on standard error; a later version's is left as it is; a folder that cannot
# be made and a full disk give one line after the game and lose nothing kept; links in the
# folder are never followed.
set -u
TELVA=$1
CLIENT=$2
. "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null 2>&1 || { echo "record: python3 is needed"; exit 77; }
STATS="$XDG_STATE_HOME/telva/stats"

# "TELVA: 4 games, you won 3 (87 points), the computer 1 (40 points)." as
# "played won lost for against".
summary_numbers() {
  sed -E 's/^TELVA: ([0-9]+) games?, you won ([0-9]+) \(([0-9]+) points?\), the computer ([0-9]+) \(([0-9]+) points?\)\.( Lifetime .*)?$/\1 \2 \4 \3 \5/' "$1"
}
# The row of --stats for one computer, as "played won lost for against".
stats_row() {
  "$TELVA" --stats | awk -v who="$1" '$1 == who { print $2, $3, $4, $7, $8 }'
}

WHAT="no record yet"
[ "$("$TELVA" --stats)" = "No games recorded yet." ] || e2e_fail "$WHAT: $("$TELVA" --stats)"
[ ! -e "$STATS" ] || e2e_fail "$WHAT: --stats made the record"

WHAT="runs against both computers"
for run in "5 classic 4" "21 classic 3" "12 strong 2"; do
  set -- $run
  python3 "$CLIENT" --count-games --telva "$TELVA" --seed "$1" --computer "$2" --games "$3" \
    --record "$E2E_DIR/commands-$1" >"$E2E_DIR/summary-$1" 2>"$E2E_DIR/err" ||
    e2e_fail "$WHAT: seed $1: $(cat "$E2E_DIR/err")"
  [ ! -s "$E2E_DIR/err" ] || e2e_fail "$WHAT: seed $1 said: $(cat "$E2E_DIR/err")"
done
read -r -a a <<<"$(summary_numbers "$E2E_DIR/summary-5")"
read -r -a b <<<"$(summary_numbers "$E2E_DIR/summary-21")"
want="$((a[0] + b[0])) $((a[1] + b[1])) $((a[2] + b[2])) $((a[3] + b[3])) $((a[4] + b[4]))"
[ "$(stats_row classic)" = "$want" ] ||
  e2e_fail "$WHAT: --stats shows classic \"$(stats_row classic)\", the runs scored \"$want\""
[ "$(stats_row strong)" = "$(summary_numbers "$E2E_DIR/summary-12")" ] ||
  e2e_fail "$WHAT: --stats shows strong \"$(stats_row strong)\", not \"$(summary_numbers "$E2E_DIR/summary-12")\""
# Each run's last line ends with the lifetime against its computer, as the record then stood.
grep -qE '\. Lifetime against strong: [0-9]+ of 2 won \([0-9]+ %\)\.$' "$E2E_DIR/summary-12" ||
  e2e_fail "$WHAT: the strong run's last line: $(cat "$E2E_DIR/summary-12")"
[ "$(grep -oE 'Lifetime against classic: [0-9]+ of [0-9]+' "$E2E_DIR/summary-21")" = \
  "Lifetime against classic: $((a[1] + b[1])) of $((a[0] + b[0]))" ] ||
  e2e_fail "$WHAT: the second classic run's last line: $(cat "$E2E_DIR/summary-21")"
"$TELVA" --stats | head -1 | grep -qF "TELVA's lifetime record ($STATS):" ||
  e2e_fail "$WHAT: --stats begins \"$("$TELVA" --stats | head -1)\""

WHAT="the example client"
cp "$STATS" "$E2E_DIR/kept"
python3 "$CLIENT" --telva "$TELVA" --seed 5 --games 2 >"$E2E_DIR/out" 2>"$E2E_DIR/err" ||
  e2e_fail "$WHAT: $(cat "$E2E_DIR/err")"
cmp -s "$STATS" "$E2E_DIR/kept" || e2e_fail "$WHAT: a bot's games went into the player's record"
grep -q 'Lifetime' "$E2E_DIR/out" && e2e_fail "$WHAT: a lifetime without the record: $(cat "$E2E_DIR/out")"

WHAT="--no-stats"
cp "$STATS" "$E2E_DIR/kept"
"$TELVA" --text --pace 0 --seed 5 --no-stats <"$E2E_DIR/commands-5" >/dev/null 2>"$E2E_DIR/err" ||
  e2e_fail "$WHAT: status $?"
cmp -s "$STATS" "$E2E_DIR/kept" || e2e_fail "$WHAT: the record changed"
# The same commands without it: the four games count again.
"$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/commands-5" >/dev/null 2>&1
[ "$(stats_row classic | cut -d' ' -f1)" = "$((a[0] * 2 + b[0]))" ] ||
  e2e_fail "without --no-stats: classic played $(stats_row classic | cut -d' ' -f1)"

WHAT="a damaged record"
printf 'version 1\nclassic.played lots\n' >"$STATS"
"$TELVA" --text --pace 0 --seed 5 </dev/null >/dev/null 2>"$E2E_DIR/err" || e2e_fail "$WHAT: status $?"
[ "$(wc -l <"$E2E_DIR/err")" = 1 ] && grep -q "could not be read (line 2 has no count); it is kept as $STATS.bad-" "$E2E_DIR/err" ||
  e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
[ "$(cat "$STATS".bad-*)" = "$(printf 'version 1\nclassic.played lots')" ] || e2e_fail "$WHAT: not kept aside"
grep -qx "classic.unfinished 1" "$STATS" || e2e_fail "$WHAT: the new record: $(cat "$STATS")"

WHAT="a later version's record"
printf 'version 7\nclassic.rating 1500\n' >"$STATS"
"$TELVA" --text --pace 0 --seed 5 </dev/null >/dev/null 2>"$E2E_DIR/err"
grep -q "written by a later TELVA (its version 7); it is left as it is" "$E2E_DIR/err" ||
  e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
[ "$(cat "$STATS")" = "$(printf 'version 7\nclassic.rating 1500')" ] || e2e_fail "$WHAT: it changed"

WHAT="a folder that cannot be made"
echo "a file" >"$E2E_DIR/not-a-folder"
status=0
XDG_STATE_HOME="$E2E_DIR/not-a-folder" "$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/commands-5" \
  >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" = 0 ] || e2e_fail "$WHAT: status $status"
# One line for the record and the run, which is kept in the same folder.
[ "$(wc -l <"$E2E_DIR/err")" = 1 ] &&
  grep -q "^telva: could not make the folder $E2E_DIR/not-a-folder/telva: .*, so neither the record nor the run is kept$" "$E2E_DIR/err" ||
  e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
[ "$(tail -n 1 "$E2E_DIR/out")" = "$(sed 's/ Lifetime against .*//' "$E2E_DIR/summary-5")" ] ||
  e2e_fail "$WHAT: the run did not play on: $(tail -n 1 "$E2E_DIR/out")"

WHAT="a full disk"
rm -f "$STATS"
"$TELVA" --text --pace 0 --seed 5 </dev/null >/dev/null 2>&1
cp "$STATS" "$E2E_DIR/kept"
# No file may grow under the limit; standard error goes through a pipe, which is no file.
( ulimit -f 0; exec "$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/commands-5" 2>&1 >/dev/null ) |
  cat >"$E2E_DIR/err"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || e2e_fail "$WHAT: status $status (killed by the file-size limit?)"
grep -q "could not write the record $STATS: File too large; what it held before is kept" "$E2E_DIR/err" ||
  e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
grep -q "could not save the run in ${STATS%/*}/run: File too large; the one saved before is kept" "$E2E_DIR/err" ||
  e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
[ "$(wc -l <"$E2E_DIR/err")" = 2 ] || e2e_fail "$WHAT: more than a line each: $(cat "$E2E_DIR/err")"
cmp -s "$STATS" "$E2E_DIR/kept" || e2e_fail "$WHAT: the record changed"
# Links in the state folder, to files outside it (say ~/.bashrc) and to nothing: each link is
# itself moved aside with one line, what it points to stays byte for byte, nothing is made there.
for name in stats stats.lock; do
  for target_kind in file nothing; do
    WHAT="a link at $name to a $target_kind"
    rm -rf "${STATS%/*}" "$E2E_DIR/outside"
    mkdir -p "${STATS%/*}" "$E2E_DIR/outside"
    [ "$target_kind" = file ] && printf 'alias ls="ls -F"\n' >"$E2E_DIR/outside/bashrc"
    ls -l "$E2E_DIR/outside" >"$E2E_DIR/outside-before"
    ln -s "$E2E_DIR/outside/bashrc" "${STATS%/*}/$name"
    "$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/commands-5" >/dev/null 2>"$E2E_DIR/err" ||
      e2e_fail "$WHAT: status $?"
    [ "$(wc -l <"$E2E_DIR/err")" = 1 ] && grep -q "a link, which the game does not follow" "$E2E_DIR/err" ||
      e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
    ls -l "$E2E_DIR/outside" | cmp -s - "$E2E_DIR/outside-before" ||
      e2e_fail "$WHAT: the folder outside changed: $(ls -l "$E2E_DIR/outside")"
    if [ "$target_kind" = file ]; then
      [ "$(cat "$E2E_DIR/outside/bashrc")" = 'alias ls="ls -F"' ] || e2e_fail "$WHAT: the target changed"
    fi
    [ -L "$(echo "${STATS%/*}/$name".bad-*)" ] || e2e_fail "$WHAT: the link was not set aside"
    [ -f "$STATS" ] && [ ! -L "$STATS" ] && [ ! -L "$STATS.lock" ] || e2e_fail "$WHAT: no record of its own"
  done
done
WHAT="counts at the largest the record takes"
top=1000000000000
{
  echo "version 1"
  for side in classic strong; do
    printf '%s.played %s\n%s.won %s\n%s.lost 0\n' $side $top $side $top $side
    printf '%s.unfinished %s\n%s.points_for %s\n%s.points_against %s\n' $side $top $side $top $side $top
    printf '%s.best_hand 50\n%s.longest_streak %s\n%s.current_streak %s\n' $side $side $top $side $top
    printf '%s.first_played 2026-01-01\n%s.last_played 2026-01-01\n' $side $side
  done
} >"$STATS"
rm -f "$STATS".bad-*
for run in 1 2; do
  "$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/commands-5" >/dev/null 2>"$E2E_DIR/err" ||
    e2e_fail "$WHAT: run $run: status $?"
  [ ! -s "$E2E_DIR/err" ] || e2e_fail "$WHAT: run $run said: $(cat "$E2E_DIR/err")"
done
ls "$STATS".bad-* >/dev/null 2>&1 && e2e_fail "$WHAT: the record was set aside"
[ "$(stats_row classic)" = "$top $top 0 $top $top" ] ||
  e2e_fail "$WHAT: --stats shows classic \"$(stats_row classic)\""
grep -qx "classic.unfinished $top" "$STATS" || e2e_fail "$WHAT: the record: $(cat "$STATS")"

# A text run stopped by a signal while it waits for a command (a closed terminal window, Ctrl-C,
# kill), or killed outright, keeps its run: the game is not counted unfinished, since the next
# start takes it up, saying so, at the same question with the same hand.
RUN="${STATS%/*}/run"
# game_ended PID: the game has ended (a zombie until it is waited for) or is gone.
game_ended() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ]
}
# end_of PID WHAT: waits, by the shared poll, for the game to end and sets its status; a game still
# running is named with where it waits, and killed.
end_of() {
  if ! e2e_poll 10 game_ended "$1"; then
    local where
    where=$(cat "/proc/$1/wchan" 2>/dev/null)
    kill -s KILL "$1" 2>/dev/null
    e2e_fail "$2: still running (waiting in $where): $(tail -c 300 "$E2E_DIR/out")"
  fi
  wait "$1"
  status=$?
}
for signal in HUP INT TERM KILL; do
  WHAT="--text stopped by SIG$signal"
  rm -f "$STATS" "$RUN" "$E2E_DIR/in"
  mkfifo "$E2E_DIR/in"
  "$TELVA" --text --pace 0 --seed 5 <"$E2E_DIR/in" >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
  game=$!
  exec 7>"$E2E_DIR/in"
  echo d >&7  # draw: the game then asks whether to play the card or pass, and waits
  e2e_poll 5 grep -q "or p to pass" "$E2E_DIR/out" || e2e_fail "$WHAT: never asked: $(cat "$E2E_DIR/out")"
  kill -s "$signal" "$game"
  end_of "$game" "$WHAT"
  exec 7>&-
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "$WHAT: status $status"
  if [ "$signal" != KILL ]; then
    [ "$(tail -1 "$E2E_DIR/out")" = "TELVA: no game was played to its end." ] ||
      e2e_fail "$WHAT: the last line: $(tail -1 "$E2E_DIR/out")"
  fi
  ! grep -q "unfinished [1-9]" "$STATS" 2>/dev/null ||
    e2e_fail "$WHAT: counted unfinished: $(cat "$STATS" 2>&1)"
  grep -qx "stage hand" "$RUN" || e2e_fail "$WHAT: no run kept"
  [ ! -s "$E2E_DIR/err" ] || e2e_fail "$WHAT: standard error: $(cat "$E2E_DIR/err")"
  # Started again without its options: the same hand at the same question, then q ends the run.
  hand=$(grep "^Your hand: " "$E2E_DIR/out" | tail -1)
  echo q | "$TELVA" --text --pace 0 >"$E2E_DIR/again" 2>"$E2E_DIR/err" &
  end_of $! "$WHAT: started again"
  [ "$status" = 0 ] || e2e_fail "$WHAT: started again: status $status"
  sed -n 2p "$E2E_DIR/again" | grep -q "^Back to your run of [0-9]* [A-Z][a-z]*, game 1\.$" ||
    e2e_fail "$WHAT: started again: $(head -2 "$E2E_DIR/again")"
  # The hand as it was said before the draw, and the card drawn after it.
  drawn=$(grep "^You draw " "$E2E_DIR/out" | tail -1 | sed -E 's/^You draw (.*), number ([0-9]+)\.$/\2 \1/')
  grep -qxF "${hand%.}, $drawn." "$E2E_DIR/again" ||
    e2e_fail "$WHAT: not the same hand (${hand%.}, $drawn.): $(cat "$E2E_DIR/again")"
  grep -q "or p to pass" "$E2E_DIR/again" || e2e_fail "$WHAT: not the same question"
  [ ! -e "$RUN" ] || e2e_fail "$WHAT: q did not end the run"
  grep -qx "classic.unfinished 1" "$STATS" || e2e_fail "$WHAT: q: the record: $(cat "$STATS")"
done
# Stopped at the title, before the first deal: no game is counted, as on the board.
for signal in TERM HUP; do
  WHAT="--text stopped by SIG$signal at the title"
  rm -f "$STATS" "$E2E_DIR/in"
  mkfifo "$E2E_DIR/in"
  "$TELVA" --text --seed 5 <"$E2E_DIR/in" >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
  game=$!
  exec 7>"$E2E_DIR/in"
  e2e_poll 5 grep -q "^TELVA, version" "$E2E_DIR/out" || e2e_fail "$WHAT: no title: $(cat "$E2E_DIR/out")"
  kill -s "$signal" "$game"
  end_of "$game" "$WHAT"
  exec 7>&-
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "$WHAT: status $status"
  [ ! -e "$STATS" ] || e2e_fail "$WHAT: the record: $(cat "$STATS")"
  grep -q "^Game 1" "$E2E_DIR/out" && e2e_fail "$WHAT: a game was dealt: $(cat "$E2E_DIR/out")"
  [ "$(tail -1 "$E2E_DIR/out")" = "TELVA: no game was played to its end." ] ||
    e2e_fail "$WHAT: the last line: $(tail -1 "$E2E_DIR/out")"
done
echo "record: all checks passed"
