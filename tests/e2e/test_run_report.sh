#!/usr/bin/env bash
# The run report as the manual and the README tell it: a run started with --seed and --log
# (the rods pulled out at once: a meltdown) hands over to the evaluation, which writes
# run.html beside run.csv while it shows its verdict; later TALVERN.002 --report makes the
# report of the same log with the trainee's name, and refuses a damaged log with one line
# and status 2, writing nothing.
# Usage: test_run_report.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

[[ -x "$E2E_BUILD/TALVERN.002" ]] || e2e_fail "$E2E_BUILD/TALVERN.002 has not been built"
work="$E2E_TMP/run"
e2e_start_simulator "$work" --seed 3 --log run.csv
e2e_set_point F2 "Enter The New Control Rod Setting: " 100
e2e_wait_text "Meltdown" 60

# Any record screens, then the verdict with the exit prompt.
end=$((SECONDS + 90))
until grep -qF "to Restart Simulation" <<<"$(e2e_capture)"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the verdict did not come"
    grep -qF "Press any key for final evaluation..." <<<"$(e2e_capture)" && e2e_send Space
    sleep 0.5
done
e2e_assert_contains "$(e2e_row 2)" "Congratulations!" "the verdict"
[[ -f "$work/run.html" ]] || e2e_fail "the evaluation wrote no run.html beside run.csv"
page="$(cat "$work/run.html")"
e2e_assert_contains "$page" '<section class="verdict"><h2>Congratulations!</h2>' "the report"
e2e_assert_contains "$page" 'seed <b>3</b> · failures off · log <b>run.csv</b>' "the report's title"
[[ "$(grep -o '<svg class="chart"' <<<"$page" | wc -l)" -eq 6 ]] || e2e_fail "the report has not six charts"
e2e_assert_contains "$page" 'EVACUATE! - Reactor Core Meltdown' "the report's events"
e2e_send Escape
e2e_kill

# Later, without a screen: the same log, another report, the trainee named.
said="$(cd "$work" && "$E2E_BUILD/TALVERN.002" --report run.csv review.html --trainee "Ann Smith")" ||
    e2e_fail "--report failed"
[[ "$said" =~ ^TALVERN\.002:\ review\.html\ written:\ [0-9]+\ passes,\ [0-9]+\ events$ ]] || e2e_fail "--report said '$said'"
e2e_assert_contains "$(cat "$work/review.html")" 'Trainee <b>Ann Smith</b>' "the later report"

printf 'day,hour\n1,0\n' >"$work/bad.csv"
status=0
err="$(cd "$work" && "$E2E_BUILD/TALVERN.002" --report bad.csv 2>&1 >/dev/null)" || status=$?
[[ "$status" -eq 2 ]] || e2e_fail "a damaged log gave status $status"
[[ "$err" == "TALVERN.002: bad.csv line 1: not the header of a run log (no column 'demand_pct')" ]] ||
    e2e_fail "a damaged log was refused with '$err'"
[[ ! -e "$work/bad.html" ]] || e2e_fail "a report of the damaged log was written"

echo "PASS: run report"
