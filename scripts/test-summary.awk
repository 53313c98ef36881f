# For ./test: reads what CTest printed (each test's result) and its LastTest.log (each test's
# command and output), and prints a line per test program with its counts, then the full output
# of each test that did not pass; the last line is "counts PASSED FAILED SKIPPED". A test run by
# an interpreter (bash, sh, python3) is counted under its script's folder, as in "e2e/*.sh".
#
#   awk -f test-summary.awk CTEST_OUTPUT LAST_TEST_LOG

function program(command,    words, n, first, script) {
  n = split(command, words, "\"")
  first = words[2]
  script = n >= 4 ? words[4] : ""
  sub(/.*\//, "", first)
  if (first ~ /^(bash|sh|python3?)$/ && script ~ /\/[^\/]+\.[a-z]+$/) {
    n = split(script, words, "/")
    sub(/.*\./, "", script)
    return words[n - 1] "/*." script
  }
  return first == "" ? "?" : first
}

function finish(    status) {
  if (name == "") return
  result = name in results ? results[name] : ""
  status = result ~ /^Passed/ ? "passed" : result ~ /Skipped/ ? "skipped" : "failed"
  count[prog, status]++
  seen[prog] = 1
  if (status == "failed") {
    # Joined, not formatted: mawk's sprintf stops the whole summary at 8 KB of a test's output.
    failures = failures "---- " name " (" prog "): " (result == "" ? "did not finish" : result) "\n" output
  }
  name = ""
}

# CTest's line for a finished test: "12/40 Test #7: Name .....   Passed    0.01 sec", or
# "***Failed", "***Timeout", "***Skipped", "***Exception: ..." and so on in place of "Passed".
FNR == NR {
  if ($0 ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
    sub(/ +[0-9.]+ sec$/, "", line)
    if (i = index(line, "***")) {
      test = substr(line, 1, i - 1)
      result = substr(line, i + 3)
    } else if (match(line, / +Passed$/)) {
      test = substr(line, 1, RSTART - 1)
      result = "Passed"
    } else {
      next
    }
    sub(/( +\.+)? *$/, "", test)
    results[test] = result
  }
  next
}

/^[0-9]+\/[0-9]+ Test: / {
  finish()
  name = $0
  sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
  prog = "?"
  output = ""
  reading = 0
  next
}
name == "" { next }
/^Command: / { prog = program(substr($0, 10)); next }
!reading && /^Output:$/ { reading = 1; getline; next }
reading && /^<end of output>$/ { reading = 0; next }
reading { output = output $0 "\n"; next }

END {
  finish()
  n = 0
  for (p in seen) names[++n] = p
  # Sorted by name, so a run's lines come in the same order every time.
  for (i = 2; i <= n; i++) {
    v = names[i]
    for (j = i - 1; j >= 1 && names[j] > v; j--) names[j + 1] = names[j]
    names[j + 1] = v
  }
  for (i = 1; i <= n; i++) {
    p = names[i]
    line = sprintf("  %-24s %4d passed", p, count[p, "passed"])
    if (count[p, "failed"]) line = line sprintf(", %d failed", count[p, "failed"])
    if (count[p, "skipped"]) line = line sprintf(", %d skipped", count[p, "skipped"])
    print line
    passed += count[p, "passed"]; failed += count[p, "failed"]; skipped += count[p, "skipped"]
  }
  printf "%s", failures
  printf "counts %d %d %d\n", passed, failed, skipped
}
