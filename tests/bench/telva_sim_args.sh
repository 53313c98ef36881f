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
for name in classic strong easy first random noisy-classic; do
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

rm -f /tmp/telva_sim_err.$$
[ "$failures" -eq 0 ] && echo "telva-sim arguments: all checks passed"
exit $((failures > 0))
