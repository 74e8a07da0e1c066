#!/usr/bin/env bash
# The damage control screen in a real terminal: the core is run hot (rods 25, both pumps at
# 100) until the plant has 10 % damage (the core's share is then above the 5 % a component
# needs to be chosen), the rods are taken out, and F8 shows the seven components. Damage
# comes only between about 1000 degrees and the meltdown at 1500, so once the core passes
# 900 every hour is held a second (DELAY 1) to catch it there; the seed fixes the equipment.
# 1 chooses the core, 25 puts a quarter of the repair force on it, the line gets its green
# marker, and Esc gives the control room back.
# Usage: test_damage_control.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start_simulator "$E2E_TMP/run" --seed 1
e2e_set_point F3 "Enter The New Primary Pump Rate: " 100
e2e_set_point F4 "Enter The New Secondary Pump Rate: " 100
e2e_set_point F2 "Enter The New Control Rod Setting: " 25

# The CORE TP gauge (row 8, columns 1-10) passes 900.
end=$((SECONDS + 60))
until core="$(e2e_cells 8 1 10 | tr -dc 0-9)"; [[ -n "$core" && "$core" -ge 900 ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the core never reached 900 degrees"
    sleep 0.05
done
e2e_send F7
e2e_wait_text "Enter Simulator Command: "
e2e_send_text "DELAY 1"
e2e_send Enter
e2e_wait_text "DELAY = 1"
e2e_wait_text "Enter Simulator Command: "
e2e_send Escape

# The % DAMGE gauge (row 20, columns 34-37) reaches 10: the rods come out at once, and the
# F2 question holds the plant while it is open.
end=$((SECONDS + 90))
until damage="$(e2e_cells 20 34 37 | tr -dc 0-9)"; [[ -n "$damage" && "$damage" -ge 10 ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the plant never reached 10 % damage"
    sleep 0.05
done
e2e_set_point F2 "Enter The New Control Rod Setting: " 0
e2e_wait_row 12 '^ {8}0% '

e2e_send F8
e2e_wait_text " Damage Control "
e2e_wait_text "Enter The Reference # To Repair Or <CR> To Abort"
[[ "$(e2e_cells 9 4 24)" == "1) Core Damage:      " ]] || e2e_fail "row 9 reads '$(e2e_cells 9 4 40)'"
[[ "$(e2e_cells 21 4 24)" == "7) Turbine Damage:   " ]] || e2e_fail "row 21 reads '$(e2e_cells 21 4 40)'"
e2e_assert_row 9 '1\) Core Damage: +[0-9]+% of [0-9]+%'

e2e_send_text 1
e2e_wait_text "Enter The % Of Repair Force To Use (100)"
e2e_send_text 25
e2e_send Enter
e2e_wait_row 9 '% <-REPAIRS \(25\)'
# The marker is green (colour 2: ANSI 32, or palette entry 34 on a 256-colour terminal).
colour_row="$(e2e_capture_colour | sed -n 9p)"
grep -qE $'\e\\[([0-9;]*;)?(32|38;5;34)m <-REPAIRS' <<<"$colour_row" ||
    e2e_fail "the marker is not green: $(printf %q "$colour_row")"
e2e_wait_text "Enter The Reference # To Repair Or <CR> To Abort"

e2e_send Escape
e2e_wait_row 9 "CORE TP"
e2e_wait_row 8 "°"
e2e_wait_text "<F1>=Help"
pane="$(e2e_capture)"
grep -qF "Damage Control " <<<"$(sed -n 8p <<<"$pane")" && e2e_fail "the damage control title stayed"

echo "PASS: damage control"
