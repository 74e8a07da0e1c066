#!/usr/bin/env bash
# Consoles killed and stopped beside a trainee, each program in a window of 80 x 25: of two
# TALVERN.003 attached to the session, one is killed with SIGKILL and one stopped with
# SIGSTOP; the trainee's plant goes on for ten days of hours while the one is stopped, a new
# console attaches and mirrors the trainee's screen cell for cell, the stopped one catches up
# with it once continued, the consoles leave and no process of them is left, and the
# trainee's EXIT takes the socket away.
# Usage: test_console_signals.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_console_folder 700

window_text() { e2e_tmux capture-pane -p -t "$E2E_SESSION:$1"; }
window_pid() { e2e_tmux display-message -p -t "$E2E_SESSION:$1" '#{pane_pid}'; }
# The hours the trainee's plant has run: the run log's lines, one a pass, written as it goes.
hours_run() { wc -l < "$work/run.csv"; }
# A console in a window of its own, the child of a shell there: tmux itself would continue a
# stopped process of its own at once, and a shell without job control leaves it stopped.
start_console() {  # WINDOW
    e2e_tmux new-window -d -t "$E2E_SESSION:$1" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        bash --norc --noprofile -c '"$0" "$@"; exit $?' "$console" room.sock
    e2e_wait_window "$1" "<F1>=Help"
}
console_pid() { ps -o pid= --ppid "$(window_pid "$1")" | tr -d ' '; }
# The console's mirror equals the trainee's pane: the two are captured until they agree (the
# trainee's clock runs between the two captures).
wait_mirror() {  # WINDOW
    local end=$((SECONDS + E2E_TIMEOUT))
    until [[ "$(window_text 0)" == "$(window_text "$1")" ]]; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "window $1 differs from the trainee's screen:
$(diff <(window_text 0) <(window_text "$1"))"
        sleep 0.2
    done
}
gone() {  # PID: true once no such process is left
    local end=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$1" 2>/dev/null; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

e2e_start "$work" xterm-256color "$program" --resume hot.snap --console room.sock --log run.csv
e2e_wait_window 0 "<F1>=Help"
start_console 1
start_console 2
killed="$(console_pid 1)"
stopped="$(console_pid 2)"
# Whatever happens, the stopped console is let go so that the servers' end can end it.
trap 'kill -CONT "$stopped" 2>/dev/null || true; e2e_cleanup' EXIT
wait_mirror 2

kill -KILL "$killed"
kill -STOP "$stopped"
gone "$killed" || e2e_fail "the killed console is still there"

# The trainee's plant goes on while the console is stopped: ten days of hours, more than its
# socket holds of the screens sent to it, however long the shared machine takes for them.
from="$(hours_run)"
end=$((SECONDS + 8 * E2E_TIMEOUT))
until [ "$(hours_run)" -ge $((from + 240)) ]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the plant ran $(($(hours_run) - from)) hours beside a stopped console"
    sleep 0.2
done
grep -q '^State:.*T' "/proc/$stopped/status" || e2e_fail "the console was not stopped all along"

# A new console is taken and mirrors the trainee's screen; the stopped one catches up.
start_console 3
wait_mirror 3
kill -CONT "$stopped"
wait_mirror 2

# The consoles leave, the trainee ends; nothing of them is left.
late="$(console_pid 3)"
e2e_tmux send-keys -t "$E2E_SESSION:2" q
e2e_tmux send-keys -t "$E2E_SESSION:3" q
gone "$stopped" || e2e_fail "the console that was stopped did not leave"
gone "$late" || e2e_fail "the new console did not leave"
e2e_exit_session "$work/room.sock"
if grep -qF "instructor:" "$work/run.csv"; then e2e_fail "the log names an action no console took"; fi
echo "PASS test_console_signals"
