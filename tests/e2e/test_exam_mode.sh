#!/usr/bin/env bash
# Exam mode in the control room at 80 x 25: the trainee's BACKTRACK at the command prompt
# answers "Instructor Command Not Available" on the message line, the run goes on, and its
# log names no backtrack.
# Usage: test_exam_mode.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "the simulator has not been built"
work="$E2E_TMP/run"
mkdir "$work"
(cd "$work" && "$program" --headless --seed 7 --days 30 --save-snapshot hot.snap > made.txt) ||
    e2e_fail "the headless run did not save the plant"

e2e_start "$work" xterm-256color "$program" --resume hot.snap --exam --log run.csv
e2e_wait_text "<F1>=Help"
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
e2e_command EXIT
end=$((SECONDS + E2E_TIMEOUT))
until ! e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null || [[ "$(e2e_pane '#{pane_dead}')" == 1 ]]; do
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
done
if grep -qF "BACKTRACK" "$work/run.csv"; then e2e_fail "the log names the refused backtrack"; fi
echo "PASS test_exam_mode"
