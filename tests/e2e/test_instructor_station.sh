#!/usr/bin/env bash
# The instructor's station in a real terminal: a plant saved by a headless run, an exercise
# on it whose message and pump failure appear at their hour, SNAPSHOT with a name holding
# '_' then EXIT then
# --resume showing the same day, hour and gauges, and FREEZE holding the clock until a key.
# Usage: test_instructor_station.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"
work="$E2E_TMP/run"
mkdir "$work"

e2e_hot_plant "$program" "$work"
grep -qF "saved at day 31 hour 0 to hot.snap" "$work/made.txt" || e2e_fail "the headless run says $(cat "$work/made.txt")"
cat > "$work/drill.toml" <<'TOML'
title = "End-to-end drill"
start = "hot.snap"
demo = false
delay = 1

[[event]]
day = 31
hour = 2
kind = "message"
value = "Drill: pump 1 fails now"

[[event]]
day = 31
hour = 2
kind = "primary-pump-failure"
TOML

day_cells() { e2e_cells 16 33 38 | tr -d ' '; }
hour_cells() { e2e_cells 16 41 46 | tr -d ' '; }
# F7 until the prompt shows (a key typed while the message stage shows its message is
# dropped, as the control room drops keys typed while it does not take them), then a line.
# Rows 1 to 22, columns 1 to 50: tiles, status line and gauges (the schematic's flow
# animation is not part of the plant).
panel() { e2e_capture | head -22 | python3 -c 'import sys; print("\n".join(l.rstrip("\n").ljust(80)[:50] for l in sys.stdin))'; }

e2e_start_shell "$work" xterm-256color 'shell> '
e2e_type_line "clear; '$program' --scenario drill.toml --log drill.csv"
e2e_wait_text "End-to-end drill"
[[ "$(day_cells)" == 31 && "$(hour_cells)" == 0 ]] || e2e_fail "the first screen is not day 31 hour 0"

# The message and the pump failure both at 02:00: the gauges that first read hour 2 show them.
e2e_wait_text "Drill: pump 1 fails now" 20
[[ "$(hour_cells)" == 2 ]] || e2e_fail "the message came at hour $(hour_cells)"
[[ "$(e2e_cells 12 15 20 | tr -d ' ')" == "0%" ]] || e2e_fail "the primary pump still runs at hour 2: $(e2e_cells 12 15 20)"
e2e_wait_text "WARNING! - Primary Coolant Pump Failure!" 20
[[ "$(hour_cells)" == 2 ]] || e2e_fail "the pump failure shows at hour $(hour_cells)"
[[ "$(e2e_cells 12 15 20 | tr -d ' ')" == "0%" ]] || e2e_fail "the primary pump still runs: $(e2e_cells 12 15 20)"

# SNAPSHOT, EXIT, --resume: the same day, hour and gauges.
e2e_command "SNAPSHOT e2e_1"
e2e_wait_text "Snapshot Saved: E2E_1.snap"
saved="$(panel)"
saved_day="$(day_cells)" saved_hour="$(hour_cells)"
[[ -f "$work/E2E_1.snap" ]] || e2e_fail "no E2E_1.snap"
sleep 3
e2e_command "EXIT"
e2e_wait_row 1 '^shell>'
# The log has the events on the line of 02:00, the hour they name, with their source, and the
# failure's status message from that line on; it is UTF-8 throughout.
python3 - "$work/drill.csv" <<'PY' || e2e_fail "the drill's log does not show the events at 02:00"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8", errors="strict")))
at = [r for r in rows if (r["day"], r["hour"]) == ("31", "2")]
before = [r for r in rows if (r["day"], r["hour"]) == ("31", "1")]
assert at and before, "no lines for 01:00 and 02:00"
assert at[0]["events"].startswith("scenario: message Drill: pump 1 fails now; scenario: primary-pump-failure"), at[0]
assert at[0]["message"] == "WARNING! - Primary Coolant Pump Failure!", at[0]
assert "scenario" not in before[-1]["events"] and before[-1]["pcp_pct"] != "0", before[-1]
assert at[0]["pcp_pct"] == "0", at[0]
PY
e2e_type_line "clear; '$program' --resume E2E_1.snap"
e2e_wait_text "Snapshot Resumed: E2E_1.snap"
resumed="$(panel)"
[[ "$(day_cells)" == "$saved_day" && "$(hour_cells)" == "$saved_hour" ]] ||
    e2e_fail "resumed at day $(day_cells) hour $(hour_cells), saved at day $saved_day hour $saved_hour"
[[ "$resumed" == "$saved" ]] || e2e_fail "the resumed screen differs:
$(diff <(echo "$saved") <(echo "$resumed"))"

# FREEZE: the banner stands and the clock stays until a key.
sleep 3.5
e2e_command "FREEZE"
e2e_wait_cells 23 24 31 " FROZEN "
frozen_hour="$(hour_cells)"
sleep 3
[[ "$(hour_cells)" == "$frozen_hour" ]] || e2e_fail "the clock went on while frozen: $frozen_hour to $(hour_cells)"
[[ "$(e2e_cells 23 24 31)" == " FROZEN " ]] || e2e_fail "the banner went away by itself"
e2e_send Space
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(hour_cells)" != "$frozen_hour" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the clock did not go on after the key"
    sleep 0.1
done
[[ "$(e2e_cells 23 24 31)" != " FROZEN " ]] || e2e_fail "the banner stayed after the key"
echo "PASS test_instructor_station"
