#!/usr/bin/env bash
# A crash gives the terminal back too: the game killed by SIGSEGV or SIGABRT, at its turn prompt
# with the mouse reports on, leaves the terminal settings as they were, tmux's mouse modes off
# and the alternate screen left, and ends by that signal (status 128 + n).
# Usage: game_crash.sh TELVA
. "$(dirname "$0")/game_lib.sh"

declare -A NUMBER=([SEGV]=11 [ABRT]=6 [BUS]=7 [FPE]=8 [ILL]=4)

# tmux's view of the pane: any mouse reports, the SGR form, the alternate screen.
modes() { e2e_tmux display-message -p -t e2e '#{mouse_any_flag} #{mouse_sgr_flag} #{alternate_on}'; }

for sig in SEGV ABRT BUS FPE ILL; do
  WHAT="SIG$sig"
  # No core file from these deliberate crashes. The window's shell is not interactive: it leaves
  # the terminal settings as the game left them.
  e2e_start bash -c 'ulimit -c 0; exec env LC_ALL=C.UTF-8 LANG=C.UTF-8 "$@"' - "$TELVA" \
    --seed 3 --pace 0.1 F
  # The pane stays once the shell is gone, for its modes to be read.
  e2e_tmux set-option -g remain-on-exit on
  wait_prompt
  [ "$(modes)" = "1 1 1" ] || e2e_fail "$WHAT: before the signal the modes are $(modes)"
  kill -s "$sig" "$(e2e_pid)"
  e2e_wait_end
  [ "$E2E_STATUS" = $((128 + NUMBER[$sig])) ] || e2e_fail "$WHAT: status $E2E_STATUS"
  e2e_check_stty
  # The game's last bytes reach tmux after its end, by a moment.
  modes_off() { [ "$(modes)" = "0 0 0" ]; }
  e2e_poll 5 modes_off || e2e_fail "$WHAT: after the signal the modes are $(modes)"
done

echo "PASS: crash"
