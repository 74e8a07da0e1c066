#!/usr/bin/env bash
# Commands that leave the running plant in a real terminal. REFUEL on the cold plant of the
# first screen runs the refuelling outage: its banner, the repairs notice and the refuelling
# notice each wait for a key under manual control, and the control room comes back one day
# later. Then a short demonstration (RUN UNTIL 3, DEMO) runs by itself through its pretest to
# the last day and the final shutdown, hands over to the evaluation, whose verdict screen
# offers R, and R starts a new run on day 1.
# Usage: test_outage_and_demo.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

[[ -x "$E2E_BUILD/TALVERN.001" && -x "$E2E_BUILD/TALVERN.002" ]] || e2e_fail "the programs have not been built"

command_line() {  # one line typed at the command prompt
    e2e_wait_text "Enter Simulator Command:"
    e2e_send_text "$1"
    e2e_send Enter
}

work="$E2E_TMP/run"
e2e_start_simulator "$work"
e2e_wait_cells 16 34 38 "  1  "

e2e_send F7
command_line "REFUEL"
e2e_wait_cells 10 34 44 " REFUELING "
e2e_wait_row 12 "Plant Repairs Complete\.\.\.Press Any Key To Continue"
e2e_send Space
e2e_wait_row 12 "Plant Refueling Complete\.\.\.Press Any Key To Continue"
e2e_send Space
e2e_wait_row 9 "CORE TP"
# One day of refuelling a full core: the calendar is on day 2, the core cold and full.
e2e_wait_cells 16 34 38 "  2  "
[[ "$(e2e_cells 8 7 11)" == " 65° " ]] || e2e_fail "the core is not cold after the outage: '$(e2e_cells 8 7 11)'"

e2e_send F7
command_line "RUN UNTIL 4"
command_line "DEMO"
e2e_wait_text "PRE-HEATING REACTOR CORE" 60
# The final shutdown after the last day, the cool-down and the hand-over.
e2e_wait_text "Press any key for final evaluation..." 240
# Each record screen waits for a key; a key at the verdict's exit prompt other than Esc and
# R is ignored.
end=$((SECONDS + 30))
until grep -qF "to Restart Simulation" <<<"$(e2e_capture)"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the verdict did not come"
    e2e_send Space
    sleep 0.5
done
e2e_assert_contains "$(e2e_capture)" "Days Simulated:" "the summary"
[[ -n "$(e2e_row 2 | tr -d ' ')" ]] || e2e_fail "the verdict has no title on row 2"
[[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "the evaluation left the run file"
[[ "$(stat -c %s "$work/TALVERN.DAT")" == "12" ]] || e2e_fail "TALVERN.DAT is not 12 bytes"

e2e_send_text r
e2e_wait_text "<F1>=Help"
e2e_wait_cells 16 34 38 "  1  "

echo "PASS: outage and demonstration"
