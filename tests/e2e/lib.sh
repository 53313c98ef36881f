# Helpers for tests that run a program in a real terminal: a detached tmux server of the test's
# own (its own socket, so tests can run side by side), an 80 x 25 window, keys sent to it and the
# screen read back. Source it from bash; it kills its tmux server and removes its files on exit.
#
#   e2e_start [env NAME=VALUE ...] PROGRAM ARGS...   runs the program in the window
#   e2e_shell                   an interactive shell in the window instead
#   e2e_keys KEYS...            tmux send-keys (key names such as Up, End, Enter, Escape, C-c)
#   e2e_literal TEXT            sends TEXT byte for byte (for raw escape sequences)
#   e2e_wait_for TEXT [SECONDS] waits until the screen shows TEXT (fixed string)
#   e2e_wait_gone TEXT [SECONDS] waits until the screen no longer shows TEXT
#   e2e_wait_end [SECONDS]      waits until the program has ended; its status is in E2E_STATUS
#   e2e_screen                  the screen as text;  e2e_screen_escaped: with colour sequences
#   e2e_pid                     the program's process id
#   e2e_check_stty              fails unless the terminal settings are as before the program
#   e2e_fail MESSAGE            prints the message and the screen, and ends the test with status 1

set -u

E2E_TMUX=${E2E_TMUX:-tmux}
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/telva-e2e.XXXXXX")
E2E_SOCKET="telva-e2e-$$-$RANDOM"
E2E_TERM=${E2E_TERM:-screen}
E2E_STATUS=""
# The games' lifetime record goes to the test's own folder, never to the tester's.
export XDG_STATE_HOME="$E2E_DIR/state"
# ncurses keeps some memory until exit on purpose; a sanitizer build must not fail on it.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

if ! command -v "$E2E_TMUX" >/dev/null 2>&1; then
  echo "e2e: tmux is needed for the terminal tests (./test installs it)" >&2
  exit 1
fi

e2e_tmux() { "$E2E_TMUX" -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

# Ends the test's tmux server, if one runs, and waits until its process is gone: a session
# started while it is on its way out meets "server exited unexpectedly". (Its socket file
# outlives it, so the process is what is waited for.)
e2e_stop_server() {
  local pid
  pid=$(e2e_tmux display-message -p '#{pid}' 2>/dev/null) || return 0
  e2e_tmux kill-server >/dev/null 2>&1 || true
  [ -n "$pid" ] && e2e_poll 5 test ! -e "/proc/$pid" || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
}

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT
trap "exit 1" INT TERM HUP

e2e_fail() {
  echo "FAIL: $*" >&2
  if e2e_tmux has-session -t e2e 2>/dev/null; then
    echo "--- screen:" >&2
    e2e_screen >&2
    echo "---" >&2
  fi
  [ -s "$E2E_DIR/stderr" ] && { echo "--- program's standard error:" >&2; cat "$E2E_DIR/stderr" >&2; }
  exit 1
}

# The tmux server's settings for a test window: the terminal type under test, nothing of tmux's
# own on screen, keys passed on at once.
e2e_tmux_conf() {
  cat >"$E2E_DIR/tmux.conf" <<EOF
set -g default-terminal "$E2E_TERM"
set -g status off
set -g remain-on-exit off
set -g escape-time 0
set -g history-limit 0
EOF
}

# Starts the program in a new 80 x 25 window. The window's shell notes the terminal settings
# before and after the program and the program's exit status; the program's standard error goes
# to a file. Everything the program writes to the terminal is kept in $E2E_DIR/output.
e2e_start() {
  local cols=${E2E_COLUMNS:-80} rows=${E2E_ROWS:-25}
  e2e_tmux_conf
  e2e_stop_server
  rm -f "$E2E_DIR"/{go,status,stderr,output,stty.before,stty.after}
  mkfifo "$E2E_DIR/go"
  {
    # Ctrl-C and Ctrl-\ reach the whole window; the shell survives them to note the ending.
    echo 'trap : INT QUIT'
    echo 'read _ <"$1/go"'
    echo 'stty -g >"$1/stty.before"'
    printf '%q ' "$@"
    echo '2>"$1/stderr"'
    echo 'status=$?'
    echo 'stty -g >"$1/stty.after"'
    echo 'echo $status >"$1/status.new" && mv "$1/status.new" "$1/status"'
  } >"$E2E_DIR/run.sh"
  e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" "bash '$E2E_DIR/run.sh' '$E2E_DIR'" ||
    e2e_fail "tmux cannot start"
  e2e_tmux pipe-pane -t e2e "cat >>'$E2E_DIR/output'"
  echo go >"$E2E_DIR/go"
}

# Starts an interactive shell (bash, no start-up files, prompt "$ ") in a new window instead of a
# program, for tests of job control; type into it with e2e_literal and e2e_keys.
e2e_shell() {
  local cols=${E2E_COLUMNS:-80} rows=${E2E_ROWS:-25}
  e2e_tmux_conf
  e2e_stop_server
  e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" \
    "env PS1='$ ' PROMPT_COMMAND= HISTFILE=/dev/null bash --norc --noprofile -i" ||
    e2e_fail "tmux cannot start"
  e2e_wait_for '$'
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_literal() { e2e_tmux send-keys -t e2e -l "$1"; }
e2e_screen() { e2e_tmux capture-pane -p -t e2e 2>/dev/null; }
e2e_screen_escaped() { e2e_tmux capture-pane -p -e -N -t e2e 2>/dev/null; }

# Waits for a command to succeed, trying again after 0.02 s, then less and less often, to every
# 0.2 s (a look starts processes, and most waits end in the first few), until a deadline of
# SECONDS of the clock times E2E_PATIENCE (5 by default): room for a machine five times slower
# than the one the figure was chosen on, so only a hang reaches it. A poll is never the way to
# wait a while.
E2E_PATIENCE=${E2E_PATIENCE:-5}
# A pause that starts no process (a poll makes a few hundred a test): a read that times out on a
# pipe nothing writes to.
exec {e2e_nap_fd}<> <(:)
e2e_nap() { read -r -t "$1" -u "$e2e_nap_fd" _ || true; }
e2e_poll() {
  local seconds=$1
  shift
  local deadline
  deadline=$(awk -v now="${EPOCHREALTIME/,/.}" -v s="$seconds" -v p="$E2E_PATIENCE" \
    'BEGIN { printf "%.0f", (now + s * p) * 1000 }')
  local nap=0.02
  while ! "$@"; do
    local now=${EPOCHREALTIME/[.,]/}
    [ "${now:0:-3}" -ge "$deadline" ] && return 1
    e2e_nap "$nap"
    case $nap in 0.02) nap=0.04 ;; 0.04) nap=0.08 ;; 0.08) nap=0.12 ;; *) nap=0.2 ;; esac
  done
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_not_shows() { ! e2e_shows "$1"; }

e2e_wait_for() {
  e2e_poll "${2:-10}" e2e_shows "$1" || e2e_fail "the screen never showed \"$1\""
}

e2e_wait_gone() {
  e2e_poll "${2:-10}" e2e_not_shows "$1" || e2e_fail "the screen still shows \"$1\""
}

e2e_ended() { [ -f "$E2E_DIR/status" ]; }

e2e_wait_end() {
  e2e_poll "${1:-10}" e2e_ended || e2e_fail "the program did not end"
  E2E_STATUS=$(cat "$E2E_DIR/status")
}

e2e_pid() {
  local shell
  shell=$(e2e_tmux display-message -p -t e2e '#{pane_pid}') || return 1
  cat "/proc/$shell/task/$shell/children" 2>/dev/null | awk '{ print $1 }'
}

e2e_check_stty() {
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
    e2e_fail "terminal settings changed: before $(cat "$E2E_DIR/stty.before"), after $(cat "$E2E_DIR/stty.after")"
}

# The cells of the screen as lines "ROW COLUMN FG BG ATTRIBUTES CHARACTER", from the escaped
# capture: FG and BG as tmux reports them (30-37, 90-97 and 40-47, or "-" for the terminal's
# own), ATTRIBUTES as letters (b bold, k blink, r reverse, a line drawing) or "-".
e2e_cells() {
  e2e_screen_escaped | LC_ALL=C awk -f "$(dirname "${BASH_SOURCE[0]}")/cells.awk"
}
