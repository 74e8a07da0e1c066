#!/usr/bin/env bash
# A meltdown driven by the keys: rods 100 with the pumps at 0 melt the core, and the run ends
# with an 82-byte TALVERNS.COR whose meltdownCode is 1. The simulator is copied alone into
# the working directory, so the evaluation program is not found next to it: the simulator
# ends with its one line and the run file stays for the test to read.
# Usage: test_control_room_meltdown.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

[[ -x "$E2E_BUILD/TALVERN.001" ]] || e2e_fail "$E2E_BUILD/TALVERN.001 has not been built"
work="$E2E_TMP/run"
mkdir "$work"
cp "$E2E_BUILD/TALVERN.001" "$work/"

e2e_start_shell "$work" xterm-256color
e2e_type_line "./TALVERN.001"
e2e_wait_text "<F1>=Help"
e2e_send F2
e2e_wait_text "Enter The New Control Rod Setting: "
e2e_send_text 100
e2e_send Enter

e2e_wait_text "Meltdown" 60
# The siren sounds ten times, then the run file is written and the hand-over fails.
e2e_wait_text "cannot start" 60
e2e_assert_contains "$(e2e_capture_joined)" "TALVERN.002" "the closing line"

[[ -f "$work/TALVERNS.COR" ]] || e2e_fail "no run file was written"
[[ "$(stat -c %s "$work/TALVERNS.COR")" == "82" ]] || e2e_fail "the run file is not 82 bytes"
code="$(od -An -t d2 -N 2 "$work/TALVERNS.COR" | tr -d ' ')"
[[ "$code" == "1" ]] || e2e_fail "meltdownCode is '$code', expected 1"
score="$(od -An -t f4 -j 14 -N 4 "$work/TALVERNS.COR" | tr -d ' ')"
[[ "$score" == "0" ]] || e2e_fail "the score of a meltdown is '$score', expected 0"

echo "PASS: meltdown"
