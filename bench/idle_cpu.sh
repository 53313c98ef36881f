#!/usr/bin/env bash
# Processor time the game uses while it sits at the player's prompt, waiting for a key.
# Runs the real program in a detached 80 x 25 tmux window, waits for the prompt, then reads the
# process's processor time (user + system) from /proc at the start and end of the measurement.
# Usage: bench/idle_cpu.sh [TELVA] [SECONDS]   (defaults: build/telva, 10)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
TELVA=$(realpath "${1:-$here/../build/telva}")
SECONDS_TO_MEASURE=${2:-10}
. "$here/../tests/e2e/lib.sh"

[ -x "$TELVA" ] || { echo "idle_cpu: no program at $TELVA (build first)" >&2; exit 1; }

e2e_start env LC_ALL=C.UTF-8 "$TELVA" F --seed 1
e2e_wait_for "Your turn." 20
pid=$(e2e_pid)
sleep 1  # past the last drawing

# Nanoseconds on the processor (schedstat), and clock ticks of user + system time (stat).
cpu_ns() { awk '{ print $1 }' "/proc/$pid/schedstat"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
ns0=$(cpu_ns)
ticks0=$(cpu_ticks)
wall0=$(date +%s%N)
sleep "$SECONDS_TO_MEASURE"
ns1=$(cpu_ns)
ticks1=$(cpu_ticks)
wall1=$(date +%s%N)
e2e_shows "Your turn." || e2e_fail "the game left its prompt during the measurement"
e2e_keys Escape
e2e_wait_end

awk -v ns=$((ns1 - ns0)) -v ticks=$((ticks1 - ticks0)) -v wall=$((wall1 - wall0)) \
  -v hz="$(getconf CLK_TCK)" 'BEGIN {
  printf "idle CPU at the prompt: %.4f %% of one core (%.3f ms of processor time in %.1f s;", \
    100 * ns / wall, ns / 1e6, wall / 1e9
  printf " user+system clock ticks: %d at %d per second)\n", ticks, hz
}'
