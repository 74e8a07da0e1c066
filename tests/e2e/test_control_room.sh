#!/usr/bin/env bash
# The live control room in a real terminal: the rods and pumps are set with F2, F3 and F4,
# the gauges show the new settings, the core warms and the clock advances; F9 and the cursor
# keys change the views, F6 brings the gauges back, F10 switches the menu page.
# Usage: test_control_room.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start_simulator "$E2E_TMP/run"
[[ "$(e2e_cells 25 1 80)" == "  <F1>=Help    <F2>=Control Rods   <F3>=PCP   <F4>=SCP   <F5>=ECP   <F10>=More  " ]] ||
    e2e_fail "the menu bar reads '$(e2e_cells 25 1 80)'"
[[ "$(e2e_cells 8 7 11)" == " 65° " ]] || e2e_fail "the core does not start at 65 degrees: '$(e2e_cells 8 7 11)'"

e2e_set_point F2 "Enter The New Control Rod Setting: " 14
e2e_wait_cells 12 7 11 " 14% "
e2e_set_point F3 "Enter The New Primary Pump Rate: " 79
e2e_wait_cells 12 16 20 " 79% "
e2e_set_point F4 "Enter The New Secondary Pump Rate: " 89
e2e_wait_cells 12 25 29 " 89% "

# The core warms and the clock runs: the HOURS gauge moves on.
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(e2e_cells 8 7 11)" != " 65° " ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the core temperature did not move"
    sleep 0.1
done
first_hour="$(e2e_cells 16 43 47)"
sleep 1
[[ "$(e2e_cells 16 43 47)" != "$first_hour" ]] || e2e_fail "the hour did not advance from '$first_hour'"

# Views: F9 from the gauges to the damage assessment, cursor up to the radiation detectors,
# cursor right to the damage assessment again, cursor down to the performance records,
# cursor left back to the damage assessment, F6 to the gauges.
e2e_send F9
e2e_wait_text "Damage Assessment"
e2e_send Up
e2e_wait_text " BIO"
e2e_send Right
e2e_wait_text "Damage Assessment"
e2e_send Down
e2e_wait_text "Performance Records"
e2e_send Left
e2e_wait_text "Damage Assessment"
e2e_send F6
e2e_wait_row 9 "CORE TP"

# The menu page switch.
e2e_send F10
e2e_wait_cells 25 1 80 "  <F6>=Ctl Panel   <F7>=Command   <F8>=Damage Control   <F9>=View   <F10>=Back  "
e2e_send F10
e2e_wait_cells 25 1 80 "  <F1>=Help    <F2>=Control Rods   <F3>=PCP   <F4>=SCP   <F5>=ECP   <F10>=More  "

echo "PASS: control room"
