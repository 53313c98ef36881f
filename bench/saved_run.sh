#!/usr/bin/env bash
# What saving the run costs at a decision: saved_run_bench's times, then the instructions of one
# format and of one whole save (format, temporary file, fsync, rename, fsync of the folder: the
# program's own instructions, not the kernel's), counted by callgrind over 20 saves.
#
#   bench/saved_run.sh [BUILD]     BUILD: the build folder (default build-gcc)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-gcc}
cmake --build "$build" --target saved_run_bench >/dev/null
"$build/saved_run_bench" --saves 1000
command -v valgrind >/dev/null || { echo "no valgrind: instructions not counted"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Ir of the calls to FUNCTION over 20 saves of the run in the middle of a hand against classic, a
# call: it is formatted, saved and read back 20 times each (and the reader formats what it read
# once more, to check it is the writer's own text). Against strong (whose thinking, to reach the
# middle of the hand, takes valgrind minutes) the times above tell the cost.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
    --toggle-collect="$1" "$build/saved_run_bench" --saves 20 --only classic >/dev/null 2>"$work/log"
  awk -v calls="$2" '/^summary:/ { print int($2 / calls) }' "$work/out"
}
format=$(count 'telva::formatSavedRun*' 60)
save=$(count 'telva::term::SavedRunFile::save*' 20)
read=$(count 'telva::parseSavedRun*' 20)
echo "instructions (callgrind), mid-hand against classic: format $format, save (format included) $save," \
  "read back $read"
