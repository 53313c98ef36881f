#!/usr/bin/env bash
# ./test's summary of a CTest run: a line per test program with its counts, the whole output of
# each test that did not pass, and the counts line last; a long output must not stop it.
set -euo pipefail
awk_script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/ctest.txt" <<'OUT'
1/2 Test #1: Rules.Small .....................   Passed    0.01 sec
2/2 Test #2: Rules.Big .......................***Failed    0.02 sec
OUT
long=$(head -c 30000 /dev/zero | tr '\0' 'x')
{
  printf '1/2 Test: Rules.Small\nCommand: "/b/test_rules" "--gtest_filter=Rules.Small"\nOutput:\n'
  printf -- '----\nfine\n<end of output>\n'
  printf '2/2 Test: Rules.Big\nCommand: "/b/test_rules" "--gtest_filter=Rules.Big"\nOutput:\n'
  printf -- '----\n%s\nthe last line\n<end of output>\n' "$long"
} >"$dir/last.log"
out=$(awk -f "$awk_script" "$dir/ctest.txt" "$dir/last.log")
# Searched from a here-string, not a pipe: grep -q stops at its match, and an echo still writing
# the rest of a long output would die of SIGPIPE and, with pipefail, fail the check by chance.
fail() { echo "test_summary: $1"; echo "$out" | cut -c1-100; exit 1; }
[ "$(echo "$out" | tail -1)" = "counts 1 1 0" ] || fail "the counts line is not last or wrong"
grep -qx '  test_rules                  1 passed, 1 failed' <<<"$out" || fail "no line for test_rules"
grep -q -- '---- Rules.Big (test_rules): Failed' <<<"$out" || fail "no heading for the failure"
grep -qx "$long" <<<"$out" || fail "the failure's long line is not there in full"
grep -qx 'the last line' <<<"$out" || fail "the failure's output was cut"
echo "test_summary: a failure's 30 KB line and the counts are all there"
