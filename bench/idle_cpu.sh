#!/usr/bin/env bash
# Processor time the game uses while it sits at the player's prompt, waiting for a key, or (with
# MODE pause) while it holds a long pause: the title screen, stretched by --pace 100 to 500 s.
# Runs the real program in a detached 80 x 25 tmux window, waits for the prompt (or the title),
# then reads the process's processor time (user + system) from /proc at the start and end of the
# measurement.
# Usage: bench/idle_cpu.sh [TELVA] [SECONDS] [MODE]   (defaults: build/telva, 10, prompt)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
TELVA=$(realpath "${1:-$here/../build/telva}")
SECONDS_TO_MEASURE=${2:-10}
MODE=${3:-prompt}
. "$here/../tests/e2e/lib.sh"

[ -x "$TELVA" ] || { echo "idle_cpu: no program at $TELVA (build first)" >&2; exit 1; }

case $MODE in
  prompt) args=(F --seed 1) what="at the prompt" shown="Your turn." ;;
  pause) args=(--seed 1 --pace 100) what="in a long pause" shown="Version 1.6" ;;
  *) echo "idle_cpu: MODE is prompt or pause" >&2; exit 2 ;;
esac

e2e_start env LC_ALL=C.UTF-8 "$TELVA" "${args[@]}"
e2e_wait_for "$shown" 20
pid=$(e2e_pid)
sleep 1  # past the last drawing

# Nanoseconds on the processor (schedstat, summed over the threads: the sound worker too), and
# clock ticks of user + system time (stat).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ ns += $1 } END { printf "%d\n", ns }'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
ns0=$(cpu_ns)
ticks0=$(cpu_ticks)
wall0=$(date +%s%N)
sleep "$SECONDS_TO_MEASURE"
ns1=$(cpu_ns)
ticks1=$(cpu_ticks)
wall1=$(date +%s%N)
e2e_shows "$shown" || e2e_fail "the game left its screen during the measurement"
if [ "$MODE" = prompt ]; then
  e2e_keys Escape
else
  kill -TERM "$pid"  # a key would only end the pause
fi
e2e_wait_end

awk -v ns=$((ns1 - ns0)) -v ticks=$((ticks1 - ticks0)) -v wall=$((wall1 - wall0)) \
  -v hz="$(getconf CLK_TCK)" -v what="$what" 'BEGIN {
  printf "idle CPU %s: %.4f %% of one core (%.3f ms of processor time in %.1f s;", \
    what, 100 * ns / wall, ns / 1e6, wall / 1e9
  printf " user+system clock ticks: %d at %d per second)\n", ticks, hz
}'
