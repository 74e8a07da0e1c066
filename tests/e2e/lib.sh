# Shared helpers of the end-to-end tests: each test runs its program in a detached tmux session
# of its own tmux server (a private socket), normally exactly 80 x 25 with no status line, then
# types into it and reads the pane back.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                       # build dir; sets E2E_BUILD, E2E_TMP (removed at exit)
#   e2e_start DIR TERM PROGRAM [ARG...]  # the program runs in DIR with that TERM
#   e2e_wait_text "PROBE READY"          # or fail after E2E_TIMEOUT seconds
#   e2e_send F1; e2e_send_text 'abc'; e2e_send_hex 1b 5b 5b 41
#   e2e_row 25                           # one row of the pane as text
#   e2e_capture_colour                   # the pane with its colour escapes (capture-pane -e)
#   e2e_kill
#
# For the simulator's control room: e2e_start_simulator DIR [ARG...] starts it in a new
# working directory and waits for its first screen; e2e_cells ROW C1 C2 and
# e2e_wait_cells ROW C1 C2 TEXT read cells counted in characters; e2e_set_point KEY PROMPT
# VALUE answers a set-point question.
#
# e2e_start_sized COLUMNS ROWS ... starts another size; e2e_start_shell DIR TERM [PROMPT]
# starts a plain bash (prompt "$ " by default) in which a test types its own command lines.
# Programs are started from an argument vector, never through a shell string.

set -euo pipefail
export LC_ALL=C.UTF-8

E2E_TIMEOUT="${E2E_TIMEOUT:-15}"
E2E_SESSION="e2e"
# Every start gets a fresh tmux server: a new client must never reach a server that is still
# shutting down after the previous session ended.
E2E_STARTS=0
E2E_SOCKET="talvern-e2e-$$-0"

e2e_init() {
    E2E_BUILD="$(cd "${1:?usage: test BUILD_DIR}" && pwd)"
    E2E_TMP="$(mktemp -d)"
    trap 'e2e_cleanup' EXIT
    printf 'set -g status off\nset -g default-size 80x25\nset -g history-limit 2000\n' > "$E2E_TMP/tmux.conf"
}

e2e_cleanup() {
    local i
    e2e_kill
    for i in $(seq 0 "$E2E_STARTS"); do tmux -L "talvern-e2e-$$-$i" kill-server 2>/dev/null || true; done
    # A program that lost its terminal may still be keeping its session in its folder.
    rm -rf "$E2E_TMP" 2>/dev/null || { sleep 1; rm -rf "$E2E_TMP"; }
}

e2e_tmux() {
    tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"
}

# e2e_start_sized COLUMNS ROWS DIR TERM PROGRAM [ARG...]
e2e_start_sized() {
    local columns="$1" rows="$2" dir="$3" term="$4"
    shift 4
    e2e_kill
    E2E_STARTS=$((E2E_STARTS + 1))
    E2E_SOCKET="talvern-e2e-$$-$E2E_STARTS"
    e2e_tmux new-session -d -s "$E2E_SESSION" -x "$columns" -y "$rows" -c "$dir" \
        env TERM="$term" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@"
}

e2e_start() {
    e2e_start_sized 80 25 "$@"
}

# A bash without start-up files, core dumps off, in DIR with TERM; its prompt is PROMPT
# ("$ " when none is given). Returns once the prompt shows on row 1.
e2e_start_shell() {
    local dir="$1" term="$2" prompt="${3:-\$ }" shown
    e2e_start "$dir" "$term" bash --norc --noprofile -c 'ulimit -c 0; PS1="$1" exec bash --norc --noprofile' bash "$prompt"
    # tmux drops trailing blanks; the rest of the prompt is matched literally.
    shown="$(sed 's/ *$//; s/[][\.*^$+?(){}|/]/\\&/g' <<<"$prompt")"
    e2e_wait_row 1 "^$shown"
}

# The simulator keeps its session (AUTOSAVE.snap) when its terminal hangs up: the program in
# the pane is waited for (5 seconds at most), so that it writes nothing after the test.
e2e_kill() {
    local pid i
    pid="$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}' 2>/dev/null || true)"
    e2e_tmux kill-server 2>/dev/null || true
    [ -n "$pid" ] || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
}

e2e_send() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_send_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
e2e_send_hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }
# Types a command line into the shell of e2e_start_shell and presses Enter.
e2e_type_line() {
    e2e_send_text "$1"
    e2e_send Enter
}

e2e_capture() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_capture_colour() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
# The pane with its scrollback, for checks that nothing ever appeared.
e2e_capture_all() { e2e_tmux capture-pane -p -S - -t "$E2E_SESSION"; }
# Row N (1-based) of the pane, trailing blanks kept as tmux gives them.
e2e_row() { e2e_capture | sed -n "${1}p"; }

# Types one command: F7 until the prompt shows (an F7 pressed before the message stage arms
# the keys again is discarded, as at the real keyboard), then the line and Enter.
e2e_command() {
    local end=$((SECONDS + E2E_TIMEOUT))
    e2e_send F7
    until grep -qF 'Enter Simulator Command: ' <<<"$(e2e_row 23)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "F7 gave no prompt"
        sleep 0.3
        grep -qF 'Enter Simulator Command: ' <<<"$(e2e_row 23)" || e2e_send F7
    done
    e2e_send_text "$1"
    e2e_send Enter
}
# A tmux format of the pane, e.g. '#{cursor_flag}' or '#{alternate_on}'.
e2e_pane() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }
e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "--- pane ---" >&2
    e2e_capture >&2 || true
    echo "------------" >&2
    exit 1
}

# Waits until the pane contains TEXT (fixed string), or fails.
e2e_wait_text() {
    local text="$1" timeout="${2:-$E2E_TIMEOUT}"
    local end=$((SECONDS + timeout))
    while ! grep -qF -- "$text" <<<"$(e2e_capture 2>/dev/null || true)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "timed out waiting for '$text'"
        sleep 0.05
    done
}

# Waits until window W of the session shows TEXT (fixed string), or fails.
e2e_wait_window() {
    local window="$1" text="$2" end=$((SECONDS + E2E_TIMEOUT))
    until e2e_tmux capture-pane -p -t "$E2E_SESSION:$window" 2>/dev/null | grep -qF -- "$text"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "window $window never showed '$text'"
        sleep 0.1
    done
}

# The console's tests: the two programs built, a folder of mode MODE holding the hot plant
# (e2e_hot_plant); sets program, console and work.
e2e_console_folder() {
    program="$E2E_BUILD/TALVERN.001"
    console="$E2E_BUILD/TALVERN.003"
    [[ -x "$program" && -x "$console" ]] || e2e_fail "the programs have not been built"
    work="$E2E_TMP/run"
    mkdir "$work"
    chmod "$1" "$work"
    e2e_hot_plant "$program" "$work"
}

# A plant at full power: a headless run of 30 days by PROGRAM saves it as hot.snap in WORK.
e2e_hot_plant() {
    (cd "$2" && "$1" --headless --seed 7 --days 30 --save-snapshot hot.snap > made.txt) ||
        e2e_fail "the headless run did not save the plant"
}

# The trainee's EXIT, and the wait until the session's socket SOCKET is gone with the program.
e2e_exit_session() {
    e2e_command EXIT
    local end=$((SECONDS + E2E_TIMEOUT))
    while [[ -e "$1" ]]; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "the socket stayed after EXIT"
        sleep 0.1
    done
}

# Waits until row N matches the extended regular expression, or fails.
e2e_wait_row() {
    local row="$1" pattern="$2" timeout="${3:-$E2E_TIMEOUT}"
    local end=$((SECONDS + timeout))
    while ! grep -qE -- "$pattern" <<<"$(e2e_row "$row" 2>/dev/null || true)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "timed out waiting for row $row to match '$pattern'"
        sleep 0.05
    done
}

e2e_assert_contains() {
    local haystack="$1" needle="$2" what="${3:-pane}"
    grep -qF -- "$needle" <<<"$haystack" || e2e_fail "$what lacks '$needle'"
}

e2e_assert_row() {
    local row="$1" pattern="$2" got
    got="$(e2e_row "$row")"
    grep -qE -- "$pattern" <<<"$got" || e2e_fail "row $row is '$got', expected /$pattern/"
}

# The pane with wrapped lines joined, for long messages such as paths.
e2e_capture_joined() { e2e_tmux capture-pane -p -J -t "$E2E_SESSION"; }

# Characters C1..C2 (1-based, inclusive) of row N, counted in characters, not bytes; tmux
# drops the blanks at the end of a row, so the row is first filled to 80 columns.
e2e_cells() {
    python3 -c 'import sys; print(sys.argv[1].ljust(80)[int(sys.argv[2]) - 1:int(sys.argv[3])])' "$(e2e_row "$1")" "$2" "$3"
}

# Waits until cells C1..C2 of row N read TEXT, or fails.
e2e_wait_cells() {
    local row="$1" c1="$2" c2="$3" text="$4" end=$((SECONDS + E2E_TIMEOUT))
    until [[ "$(e2e_cells "$row" "$c1" "$c2")" == "$text" ]]; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "row $row columns $c1-$c2 read '$(e2e_cells "$row" "$c1" "$c2")', expected '$text'"
        sleep 0.05
    done
}

# e2e_start_simulator DIR [ARG...]: makes the working directory DIR (which must not exist yet),
# starts the simulator of the build there with the arguments, and returns once its first
# control room shows. Fails when the simulator has not been built.
e2e_start_simulator() {
    local dir="$1"
    shift
    [[ -x "$E2E_BUILD/TALVERN.001" ]] || e2e_fail "$E2E_BUILD/TALVERN.001 has not been built"
    mkdir "$dir"
    e2e_start "$dir" xterm-256color "$E2E_BUILD/TALVERN.001" "$@"
    e2e_wait_text "<F1>=Help"
}

# e2e_set_point KEY PROMPT VALUE: a control-room key whose question is answered with VALUE.
e2e_set_point() {
    e2e_send "$1"
    e2e_wait_text "$2"
    e2e_send_text "$3"
    e2e_send Enter
    # A key pressed before the next message stage arms the keys again is discarded, as the
    # control room discards keys typed while an action runs: the question closes first.
    local end=$((SECONDS + E2E_TIMEOUT))
    while grep -qF -- "$2" <<<"$(e2e_capture 2>/dev/null || true)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "the question '$2' stays open"
        sleep 0.05
    done
    sleep 0.3
}
