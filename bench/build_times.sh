#!/usr/bin/env bash
# The slowest steps of the last builds of some build folders, from ninja's own log (.ninja_log):
# the seconds each step took and what it made, then each folder's sum of its steps. On a loaded
# machine a step takes longer than alone.
#
#   bench/build_times.sh [COUNT] [DIR...]   (defaults: 5; ./test's build-gcc build-web build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-5}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- build-gcc build-web build-asan
logs=()
for dir in "$@"; do
  if [ -f "$dir/.ninja_log" ]; then logs+=("$dir/.ninja_log"); else echo "$dir: not built" >&2; fi
done
[ ${#logs[@]} -gt 0 ] || exit 1
# A step built again later counts once, with its last time; a step that made several outputs (a
# program and its list of tests) counts once too.
steps() {
  awk '!/^#/ { dir = FILENAME; sub(/\/\.ninja_log$/, "", dir); key = dir " " $5
               took[key] = ($2 - $1) / 1000; what[key] = dir "/" $4; folder[key] = dir }
       END { for (k in took) {
               if (sums) sum[folder[k]] += took[k]
               else printf "%7.1f s  %s\n", took[k], what[k]
             }
             for (d in sum) printf "%7.1f s  %s, all steps\n", sum[d], d }' sums="$1" "${logs[@]}"
}
steps "" | sort -rn | head -n "$count"
steps 1
