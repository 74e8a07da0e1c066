#!/usr/bin/env bash
# Exam mode in the control room at 80 x 25, an instructor's console beside it in a second
# window: the trainee's BACKTRACK at the command prompt answers "Instructor Command Not
# Available" on the message line and the run goes on; the console keeps its commands, and
# its SNAPSHOT is written; the log names no backtrack of the trainee's.
# Usage: test_exam_mode.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_console_folder 700

e2e_start "$work" xterm-256color "$program" --resume hot.snap --exam --log run.csv --console room.sock
e2e_wait_text "<F1>=Help"
e2e_tmux new-window -d -t "$E2E_SESSION:1" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$console" room.sock
e2e_wait_window 1 "<F1>=Help"
e2e_command "BACKTRACK 1"
e2e_wait_row 23 "Instructor Command Not Available"
# The prompt comes back after the answer's pause; Esc gives the cycle back.
e2e_wait_row 23 "Enter Simulator Command: "
e2e_send Escape
hour="$(e2e_row 16 | cut -c41-46 | tr -d ' ')"
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(e2e_row 16 | cut -c41-46 | tr -d ' ')" != "$hour" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the run did not go on after the refusal"
    sleep 0.1
done
# The console keeps SNAPSHOT: written on the trainee's side as the command writes it.
e2e_tmux send-keys -t "$E2E_SESSION:1" F3 s
e2e_wait_window 1 "Snapshot name"
e2e_tmux send-keys -t "$E2E_SESSION:1" -l EXAM1
e2e_tmux send-keys -t "$E2E_SESSION:1" Enter
e2e_wait_row 23 "Snapshot Saved: EXAM1.snap"
[[ -s "$work/EXAM1.snap" ]] || e2e_fail "the console's snapshot was not written"
e2e_tmux send-keys -t "$E2E_SESSION:1" q
e2e_command EXIT
end=$((SECONDS + E2E_TIMEOUT))
until ! e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null || [[ "$(e2e_pane '#{pane_dead}')" == 1 ]]; do
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
done
if grep -qF "BACKTRACK" "$work/run.csv"; then e2e_fail "the log names the refused backtrack"; fi
grep -qF "instructor: CONSOLE SNAPSHOT EXAM1.snap" "$work/run.csv" || e2e_fail "the log lacks the console's snapshot"
echo "PASS test_exam_mode"
