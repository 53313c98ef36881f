#!/usr/bin/env bash
# telva-sim refuses bad arguments with one line on standard error and exit status 2, and plays
# what it is asked with a line per strategy and one for the speed.
# Usage: telva_sim_args.sh TELVA_SIM
set -u
sim=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

refused() {  # ARGS...: must exit 2 with exactly one line on stderr and nothing on stdout
  local out err rc
  out=$("$sim" "$@" 2>/tmp/telva_sim_err.$$) && rc=0 || rc=$?
  err=$(cat /tmp/telva_sim_err.$$)
  [ "$rc" -eq 2 ] || fail "'$*' exit $rc, not 2"
  [ -z "$out" ] || fail "'$*' wrote to standard output: $out"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [ -n "$err" ] ||
    fail "'$*' wants one line on standard error, got: $err"
  case $err in telva-sim:*) ;; *) fail "'$*' error does not name telva-sim: $err" ;; esac
}

refused
refused classic
refused classic strong first
refused classic best
refused --hands 0 classic first
refused --hands -3 classic first
refused --hands 12x classic first
refused --hands classic first
refused --seed=abc classic first
refused --seed
refused --fast classic first
refused --jobs 0 classic first
refused --jobs x classic first
refused --jobs=2000 classic first
refused --noise 1.5 classic noisy-classic
refused --noise -0.1 classic noisy-classic
refused --noise=abc classic noisy-classic
refused --noise classic noisy-classic
refused classic noisy
refused --shard 0/3 classic first
refused --shard 4/3 classic first
refused --shard 3 classic first
refused --shard=a/b classic first
refused --run 0 classic first
refused --merge
refused --merge --json shards.jsonl

out=$("$sim" --hands 10 --seed 4 first classic) || fail "a short run failed: $?"
lines=$(printf '%s\n' "$out" | wc -l)
[ "$lines" -eq 3 ] || fail "wanted three lines, got: $out"
printf '%s\n' "$out" | sed -n 1p | grep -Eq '^first +[0-9.]+ % won \([0-9.]+-[0-9.]+\), [0-9.]+ points a hand' ||
  fail "first line: $out"
printf '%s\n' "$out" | sed -n 2p | grep -Eq '^classic +[0-9.]+ % won' || fail "second line: $out"
printf '%s\n' "$out" | sed -n 3p | grep -Eq '^10 hands in .* on [0-9]+ threads?: [0-9]+ hands per second$' ||
  fail "third line: $out"
# The two shares add up to every hand: each hand has one winner.
won=$(printf '%s\n' "$out" | sed -n '1,2s/.*: \([0-9]*\) hands,.*/\1/p' | awk '{ s += $1 } END { print s }')
[ "$won" = 10 ] || fail "hands won add up to $won, not 10"
for name in classic strong strong-fixed easy first random human noisy-classic; do
  "$sim" --help | grep -q "$name" || fail "--help does not list $name"
done

# Hand i is dealt from the seed and i alone, and each player starts it afresh: the same figures
# on one thread as on three, for every kind of player, and other figures for another seed.
for pair in "strong classic" "noisy-classic random" "first strong" "easy classic"; do
  # shellcheck disable=SC2086
  one=$("$sim" --hands 24 --seed 9 --jobs 1 $pair | head -2)
  # shellcheck disable=SC2086
  three=$("$sim" --hands 24 --seed 9 --jobs 3 $pair | head -2)
  [ -n "$one" ] && [ "$one" = "$three" ] || fail "$pair: one thread gives \"$one\", three \"$three\""
done
[ "$("$sim" --hands 24 --seed 9 --jobs 2 random classic | head -2)" != \
  "$("$sim" --hands 24 --seed 10 --jobs 2 random classic | head -2)" ] ||
  fail "seeds 9 and 10 play the same hands"
# Noise 0 is classic itself.
[ "$("$sim" --hands 40 --noise 0 noisy-classic first | sed -n '1s/^[^ ]* *//p')" = \
  "$("$sim" --hands 40 classic first | sed -n '1s/^[^ ]* *//p')" ] || fail "noise 0 is not classic"

# Shards: each plays its share of the runs, and --merge adds their lines up to the figures of
# the whole run, for single hands and for runs of several; the shares in any order, in one file
# or several, or on standard input.
shards=/tmp/telva_sim_shards.$$
for run in 1 4; do
  whole=$("$sim" --hands 50 --seed 6 --run "$run" --jobs 2 strong classic | head -2)
  for k in 3 1 2; do
    "$sim" --hands 50 --seed 6 --run "$run" --jobs 1 --shard "$k/3" --json strong classic >"$shards.$k"
  done
  grep -Eq '^\{"telva_sim":1,"a":"strong","b":"classic",.*"shard":"3/3","played":[0-9]+,"won":\[[0-9]+,[0-9]+\]' \
    "$shards.3" || fail "a --json line: $(cat "$shards.3")"
  merged=$("$sim" --merge "$shards.2" "$shards.3" "$shards.1")
  [ "$(printf '%s\n' "$merged" | head -2)" = "$whole" ] ||
    fail "run $run: merged shards give \"$merged\", the whole run \"$whole\""
  printf '%s\n' "$merged" | sed -n 3p | grep -qx '50 hands from 3 shards' || fail "merged: $merged"
  [ "$(cat "$shards.1" "$shards.2" "$shards.3" | "$sim" --merge - | head -2)" = "$whole" ] ||
    fail "run $run: shards merged from standard input differ"
done
merge_refused() {  # WHY FILE...: --merge must exit 1 with one line on stderr naming WHY
  local why=$1 err rc
  shift
  "$sim" --merge "$@" >/dev/null 2>/tmp/telva_sim_err.$$ && rc=0 || rc=$?
  err=$(cat /tmp/telva_sim_err.$$)
  [ "$rc" -eq 1 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ $err == *"$why"* ]] ||
    fail "--merge $*: exit $rc, \"$err\", not one line with \"$why\""
}
merge_refused "shard 2/3 is missing" "$shards.1" "$shards.3"
merge_refused "shard 1/3 is there twice" "$shards.1" "$shards.1" "$shards.2" "$shards.3"
"$sim" --hands 50 --seed 7 --run 4 --shard 2/3 --json strong classic >"$shards.other"
merge_refused "not all shares of the same match" "$shards.1" "$shards.other" "$shards.3"
echo "not json" >"$shards.bad"
merge_refused "no telva-sim --json line" "$shards.bad"
merge_refused "cannot read" "$shards.none"
rm -f "$shards".*

rm -f /tmp/telva_sim_err.$$
[ "$failures" -eq 0 ] && echo "telva-sim arguments: all checks passed"
exit $((failures > 0))
