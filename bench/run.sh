#!/usr/bin/env bash
# Every figure of this build: processor use while idle, bytes to the terminal, key-to-screen
# latency, start-up time, each cursor move beside the shortest frame its terminal's description
# allows (xterm-256color, linux, vt100: bench/shortest_frame.py, goal within 2 %), instructions to
# the title and of a cursor move (callgrind), peak memory, the same beside two other curses games
# (tty-solitaire and moon-buggy, installed for it),
# hands per second, the bot's signature, the strong computer against the classic one and against
# players it does not model, its thinking time and its decisions natively and as the page's
# WebAssembly, the web page's opening and idle figures, and what the tones do here. Builds what it
# needs in build-bench (configured like ./play's build) and build-bench-web (like ./play --web's),
# then measures. Runs on the cores it is given (taskset). Takes about twenty minutes on fifteen
# cores, most of it the strong computer's hands.
# Usage: bench/run.sh [SECONDS_IDLE] [SIM_HANDS]   (defaults 10 and 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
telva_need_packages g++ cmake ninja-build libncurses-dev libasound2-dev libgtest-dev tmux valgrind \
  emscripten node-acorn chromium fonts-dejavu-core nodejs tty-solitaire moon-buggy
command -v python3 >/dev/null || telva_need_packages python3
idle=${1:-10}
sim_hands=${2:-100000}

telva_configure build-bench
cmake --build build-bench --target telva bench_hands telva_tone_check telva-sim strong_bench \
  >/dev/null
b=build-bench
# What the first screens are measured against: a program that only waits (its start is what no
# game can do without), and copies of the peers that valgrind may run (moon-buggy is set-group-ID
# for its scores, which a copy is not).
printf '#include <unistd.h>\nint main(void) { pause(); }\n' | gcc -O2 -x c -o "$b/empty" -
cp /usr/games/moon-buggy "$b/moon-buggy"
telva_configure_web build-bench-web
cmake --build build-bench-web --target telva_page strong_bench >/dev/null
w=build-bench-web
# The cores this script may run on (its affinity, as taskset leaves it), so that pinning the
# whole run pins every part of it.
read -r -a cores <<<"$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
# One core for the counting run, where the machine allows it.
one_core=()
last_core=$((${#cores[@]} - 1))
command -v taskset >/dev/null && taskset -c "${cores[$last_core]}" true 2>/dev/null &&
  one_core=(taskset -c "${cores[$last_core]}")

echo "== telva $("$b/telva" --version | cut -d' ' -f2), $(uname -m), $(nproc) cores"
# Both idle runs at once: each measures its own process.
bash bench/idle_cpu.sh "$b/telva" "$idle" prompt >"$b/idle_prompt.txt" &
prompt_job=$!
bash bench/idle_cpu.sh "$b/telva" "$idle" pause >"$b/idle_pause.txt" &
pause_job=$!
status=0
# tty-solitaire asks for 28 rows at the least, and shows only that request in fewer.
python3 bench/term_bench.py "$b/telva" "$b/bench_hands" --empty "$b/empty" \
  --peer tty-solitaire:28:/usr/games/ttysolitaire --peer "moon-buggy:25:$b/moon-buggy" || status=1
"${one_core[@]}" "$b/bench_hands" --hands 20000 || status=1
"$b/bench_hands" --signature 1000 || status=1
"${one_core[@]}" "$b/telva-sim" --jobs 1 --hands 1000000 classic classic >"$b/sim_speed.txt" || status=1
echo "rules only, classic against classic: $(grep 'hands per second' "$b/sim_speed.txt")"
# Instructions a hand (callgrind): 2,002 hands less 2, so that the start-up drops out.
sim_instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$b/telva-sim" --jobs 1 --hands "$1" \
    classic classic 2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}
if command -v valgrind >/dev/null; then
  many=$(sim_instructions 2002) few=$(sim_instructions 2)
  echo "rules only, classic against classic: $(( (many - few) / 2000 )) instructions a hand," \
    "deal included (callgrind, the simulator's own deals; goal at most 25,000)"
fi
# The matches one after another, each on every core given: the figures are the same whatever the
# number of threads, and each match's hands a second are the whole machine's.
echo "== the strong computer and the classic one against each other and against players the"
echo "   strong computer does not model ($sim_hands hands each, seats alternating, ${#cores[@]} threads)"
for match in "strong classic" "strong noisy-classic" "strong first" "strong random" \
  "classic noisy-classic" "classic first" "classic random" "easy classic"; do
  goal=""
  [ "$match" = "strong classic" ] && goal=" (goal: at least 70 %, in under 3 minutes on 15 cores)"
  [ "$match" = "easy classic" ] && goal=" (goal: 35 to 40 %)"
  echo "-- $match$goal"
  # shellcheck disable=SC2086
  "$b/telva-sim" --hands "$sim_hands" $match || status=1
done
echo "== hands a second of strong against classic by threads (2,000 hands each)"
for jobs in 1 2 4 8 "${#cores[@]}"; do
  [ "$jobs" -le "${#cores[@]}" ] || continue
  echo "$jobs: $("$b/telva-sim" --hands 2000 --jobs "$jobs" strong classic | tail -1)"
done
# Both on the same core, one after the other.
echo "== the strong computer's decisions, natively and as the page's WebAssembly in node"
"${one_core[@]}" python3 bench/strong_wasm.py "$b/strong_bench" "$(command -v node)" \
  "$w/strong_bench.js" || status=1
echo "== saving the run at a decision (goal: under 0.5 ms a save)"
bench/saved_run.sh "$b" || status=1
echo "== the web page (headless Chromium, opened from disk)"
# Before the module was made lean (main at 6900486): 1,053,624 bytes, 329,502 gzipped, opening
# 1.21 x the minimal page of its size (60 ms against 49 ms).
python3 bench/web_bench.py "$w/telva.html" "$idle" || status=1
echo "its module: $(stat -c %s "$w/page-parts/telva.wasm") bytes of WebAssembly, deflated in the" \
  "page; Asyncify rewrites $(wc -l <"$w/page-parts/telva.waits") of its functions (those that can" \
  "wait, cmake/waiting_functions.py)"
"$b/telva_tone_check" || status=1
wait "$prompt_job" || status=1
wait "$pause_job" || status=1
cat "$b/idle_prompt.txt" "$b/idle_pause.txt"
echo "(goal for idle CPU: under 0.1 % of one core)"
exit $status
