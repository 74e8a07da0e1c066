#!/usr/bin/env bash
# The simulator's training options in a real terminal: an unknown option and a bad seed are
# refused with one line and status 2 without touching the screen, a log file in a missing
# folder with one line and status 1; a run with --seed 1 --log keeps one CSV line per hour,
# and the temperatures, rods and pumps the gauges show at an hour are those of its line; the
# options go to the evaluation with the run and come back with R.
# Usage: test_training_options.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"
work="$E2E_TMP/run"
mkdir "$work"

# Refusals: the cleared shell screen shows exactly the one line and the status.
e2e_start_shell "$work" xterm-256color 'shell> '
refused() {  # EXPECTED_STATUS EXPECTED_LINE ARG...
    local status="$1" line="$2"
    shift 2
    e2e_type_line "clear; '$program' $*; echo status=\$?"
    e2e_wait_text "status=$status"
    local screen
    screen="$(e2e_capture_joined | sed 's/ *$//' | grep -v '^$')"
    local expected
    expected="$(printf "%s\nstatus=%s\nshell>" "$line" "$status")"
    [[ "$screen" == "$expected" ]] || e2e_fail "after $*: the screen reads
$screen
expected
$expected"
    [[ "$(e2e_pane '#{alternate_on}')" == 0 ]] || e2e_fail "after $*: the terminal was left in the alternate screen"
}
refused 2 "TALVERN.001: unknown option '--bogus' (see --help)" --bogus
refused 2 "TALVERN.001: --seed needs a whole number from 0 to 18446744073709551615, not 'x' (see --help)" --seed x
refused 1 "TALVERN.001: cannot open the log file 'nowhere/run.csv': its folder does not exist" --log nowhere/run.csv
# An option and a TERM holding escape sequences: the line shows them, the terminal obeys
# none of them (no new title, the cursor shown, no alternate screen, no colour left on).
refused 2 "TALVERN.001: unknown option '--\\x1b]2;OWNED\\x07\\x1b[?25l\\x1b[31m' (see --help)" \
    "\$'--\\e]2;OWNED\\a\\e[?25l\\e[31m'"
e2e_type_line "clear; TERM=\$'\\e[?1049h\\e]2;OWNED\\a\\e[31mx' '$program'; echo status=\$?"
e2e_wait_text "status=1"
e2e_assert_contains "$(e2e_capture_joined)" \
    "TALVERN.001: cannot use this terminal (TERM=\\x1b[?1049h\\x1b]2;OWNED\\x07\\x1b[31mx)"
[[ "$(e2e_pane '#{alternate_on}')" == 0 ]] || e2e_fail "an escape in TERM switched to the alternate screen"
[[ "$(e2e_pane '#{pane_title}')" != *OWNED* ]] || e2e_fail "an escape in a message changed the title"
[[ "$(e2e_pane '#{cursor_flag}')" == 1 ]] || e2e_fail "an escape in a message hid the cursor"
if grep -qF $'\e[31m' <<<"$(e2e_capture_colour)"; then e2e_fail "an escape in a message left colour on"; fi
[[ ! -e "$work/TALVERN.DAT" ]] || e2e_fail "a refused start read the high-score file"
# Nothing but the line is written anywhere: no terminal set-up on stdout, one line on stderr.
for args in "--bogus" "--seed x" "--log nowhere/run.csv"; do
    # shellcheck disable=SC2086
    (cd "$work" && TERM=xterm-256color "$program" $args < /dev/null > "$E2E_TMP/out" 2> "$E2E_TMP/err") && e2e_fail "$args started"
    [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "$args wrote to stdout: $(od -c "$E2E_TMP/out" | head -3)"
    [[ "$(wc -l < "$E2E_TMP/err")" == 1 ]] || e2e_fail "$args wrote to stderr: $(cat "$E2E_TMP/err")"
done
e2e_type_line "clear; '$program' --help | head -1; echo status=\${PIPESTATUS[0]}"
e2e_wait_text "status=0"
e2e_assert_contains "$(e2e_capture)" "Usage: TALVERN.001 [--failures] [--seed N] [--log FILE]"

# A log that cannot take more (the file-size limit, as a full disk would) stops with a
# notice on the message line; the run goes on.
e2e_type_line "clear; ulimit -f 1; '$program' --log full.csv; echo status=\$?"
e2e_wait_row 23 "Run Log Stopped: disk full"
# A key during the notice's pause only ends the pause; F2 is pressed until its prompt shows.
end=$((SECONDS + E2E_TIMEOUT))
until grep -qF "Enter The New Control Rod Setting: " <<<"$(e2e_capture)"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the run did not go on after the notice"
    e2e_send F2
    sleep 0.5
done
[[ "$(tail -c 1 "$work/full.csv" | od -An -c | tr -d ' ')" == '\n' ]] || e2e_fail "the full log ends inside a line"

# A logged run from seed 1 with three set points.
cells() {  # ROW C1 C2 of a captured SCREEN (in $screen), trimmed
    python3 -c 'import sys; r = sys.argv[1].split("\n")[int(sys.argv[2]) - 1].ljust(80); print(r[int(sys.argv[3]) - 1:int(sys.argv[4])].strip().rstrip("°%"))' \
        "$screen" "$1" "$2" "$3"
}

e2e_start "$work" xterm-256color "$program" --seed 1 --log run.csv
e2e_wait_text "<F1>=Help"
e2e_set_point F2 "Enter The New Control Rod Setting: " 14
e2e_set_point F3 "Enter The New Primary Pump Rate: " 79
e2e_set_point F4 "Enter The New Secondary Pump Rate: " 89
[[ "$(head -1 "$work/run.csv")" == "pass,day,hour,demand_pct,rods_pct,pcp_pct,scp_pct,acp_pct,core_temp,exchanger_temp,condenser_temp,tower_temp,output_mw,output_pct,fuel_pct,total_damage,radiation_mrad_per_hour,exposure_rad,net_profit,score,message,events,pcs_level,scs_level,rcs_level,prcp_on,srcp_on,pprv_open,sprv_open,turbine_trip,steam_valve_1_open,steam_valve_2_open,scram,emergency_power,auto_control,evacuating,meltdown" ]] ||
    e2e_fail "the log's header reads '$(head -1 "$work/run.csv")'"

checks=0
for wait in 1 2 2; do
    sleep "$wait"
    # F2 stops the hours while its prompt stands; the gauges then show one hour.
    e2e_send F2
    e2e_wait_text "Enter The New Control Rod Setting: "
    screen="$(e2e_capture)"
    day="$(cells 16 34 39)"
    hour="$(cells 16 43 48)"
    shown="$(cells 8 7 12),$(cells 8 16 21),$(cells 8 25 30),$(cells 8 34 39) rods $(cells 12 7 12) pumps $(cells 12 16 21),$(cells 12 25 30)"
    e2e_send Escape
    [[ "$hour" != 0 || "$day" != 1 ]] || continue  # the clock has not started yet
    line=""
    end=$((SECONDS + E2E_TIMEOUT))
    until [[ -n "$line" ]]; do
        line="$(awk -F, -v d="$day" -v h="$hour" '$2 == d && $3 == h' "$work/run.csv" | tail -1)"
        [[ -n "$line" || "$SECONDS" -lt "$end" ]] || e2e_fail "no log line for day $day hour $hour"
        [[ -n "$line" ]] || sleep 0.1
    done
    # The temperatures in the log carry their hundredths; the gauges show whole degrees here.
    logged="$(awk -F, '{ print $9+0 "," $10+0 "," $11+0 "," $12+0 " rods " $5 " pumps " $6 "," $7 }' <<<"$line")"
    [[ "$logged" == "$shown" ]] || e2e_fail "day $day hour $hour: the gauges show '$shown', the log has '$logged'"
    checks=$((checks + 1))
done
[[ "$checks" -ge 2 ]] || e2e_fail "only $checks hours could be compared"

# One line per hour once the clock runs: consecutive hours, each once.
python3 - "$work/run.csv" <<'PY' || e2e_fail "the log's hours are not one line per hour"
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))[1:]
assert all(len(r) == 37 for r in rows), "a line without 37 fields"
assert [int(r[0]) for r in rows] == list(range(1, len(rows) + 1)), "the passes are not counted"
hours = [(int(r[1]) - 1) * 24 + int(r[2]) for r in rows]
running = [h for h in hours if h > 0]
assert running and running == list(range(running[0], running[0] + len(running))), hours
PY

# The options go with the run to the evaluation and come back with R: the pane's process
# (replaced in place, so one process id) shows them, and the new run writes its own log
# beside the first one, which keeps its lines.
cmdline() { tr '\0' ' ' < "/proc/$(e2e_pane '#{pane_pid}')/cmdline"; }
e2e_send F7
e2e_wait_text "Enter Simulator Command: "
e2e_send_text "QUIT"
e2e_send Enter
e2e_wait_text "Press <ESC> to Return to DOS"
[[ "$(cmdline)" == "$E2E_BUILD/TALVERN.002 --seed 1 --log=run.csv --written-log run.csv " ]] ||
    e2e_fail "the evaluation runs as '$(cmdline)'"
e2e_send_text "R"
e2e_wait_text "<F1>=Help"
[[ "$(cmdline)" == "$E2E_BUILD/TALVERN.001 --seed 1 --log=run.csv " ]] || e2e_fail "the new run runs as '$(cmdline)'"
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(sed -n 2p "$work/run-2.csv" 2>/dev/null | cut -d, -f1-5)" == "1,1,0,100,0" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the new run's log does not start at day 1: $(sed -n 2p "$work/run-2.csv")"
    sleep 0.1
done
[[ "$(sed -n 2p "$work/run.csv" | cut -d, -f1-3)" == "1,1,0" && "$(wc -l < "$work/run.csv")" -gt 10 ]] ||
    e2e_fail "the first run's log did not keep its lines: $(sed -n 2p "$work/run.csv"), $(wc -l < "$work/run.csv") lines"
# The second run's evaluation is told of the log it really wrote, and reports on that one.
report_before="$(md5sum < "$work/run.html")"
e2e_send F7
e2e_wait_text "Enter Simulator Command: "
e2e_send_text "QUIT"
e2e_send Enter
e2e_wait_text "Press <ESC> to Return to DOS"
[[ "$(cmdline)" == "$E2E_BUILD/TALVERN.002 --seed 1 --log=run.csv --written-log run-2.csv " ]] ||
    e2e_fail "the second evaluation runs as '$(cmdline)'"
grep -qF 'run-2.csv' "$work/run-2.html" || e2e_fail "no report of the second run's log"
[[ "$(md5sum < "$work/run.html")" == "$report_before" ]] || e2e_fail "the first run's report was made again"

echo "PASS: training options"
