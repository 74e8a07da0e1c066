#!/usr/bin/env bash
# The evaluation program in a real terminal: a run file written here is judged (three record
# screens, the verdict and the summary), the run file is gone and the records are saved; Esc
# hands the shell back; a second start without a run file judges an all-zero run; Esc clears
# a terminal without an alternate screen too; R starts the simulator found next to the
# evaluation program.
# Usage: test_evaluator_run.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.002"
[[ -x "$program" ]] || e2e_fail "$program has not been built"

# Characters c1..c2 (1-based, inclusive) of row N, counted in characters, not bytes.
row_columns() { python3 -c 'import sys; print(sys.argv[1][int(sys.argv[2]) - 1:int(sys.argv[3])])' "$(e2e_row "$1")" "$2" "$3"; }
expect_at() {  # ROW COLUMN TEXT
    local got
    got="$(row_columns "$1" "$2" $(($2 + ${#3} - 1)))"
    [[ "$got" == "$3" ]] || e2e_fail "row $1 column $2 reads '$got', expected '$3'"
}
high_scores() { od -An -v -t d4 "$work/TALVERN.DAT" | tr -s ' ' | sed 's/^ //; s/ $//'; }

work="$E2E_TMP/run"
mkdir "$work"
# A finished 1000-day run: score 4321.5, 2,500,000 MW-hours, profit 750,000, 2.5 rads.
python3 - "$work/TALVERNS.COR" <<'PY'
import struct, sys
fields = [('h', 0), ('i', 2500000), ('h', 1000), ('h', 1000), ('f', 0.0), ('f', 4321.5), ('f', 40.0),
          ('h', 12), ('h', 0), ('f', 321.75), ('f', 87.5), ('f', 5.0e7), ('f', -1e6), ('f', -1e6),
          ('f', -1e6), ('d', -3.0e7), ('i', 750000), ('f', 2.5), ('f', 3725.5), ('h', 800), ('h', 4),
          ('h', 2), ('h', 30), ('h', 0), ('h', 0)]
data = b''.join(struct.pack('<' + t, v) for t, v in fields)
assert len(data) == 82
open(sys.argv[1], 'wb').write(data)
PY

e2e_start_shell "$work" xterm-256color 'shell> '
e2e_type_line "'$program'"

e2e_wait_text 'Your SCORE is the new all time HIGH SCORE for this simulation.'
expect_at 7 32 'CONGRATULATIONS'
expect_at 14 11 'Old HIGH SCORE = 0'
expect_at 14 42 'New HIGH SCORE = 4,321'
expect_at 18 22 'Press any key for final evaluation...'
[[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "the run file is still there after it was read"
# Every record of the run is saved before the first screen, so none is lost if the program
# ends while a screen waits.
[[ "$(high_scores)" == "4322 750000 2500000" ]] || e2e_fail "at the score record TALVERN.DAT holds '$(high_scores)'"

e2e_send_text ' '
e2e_wait_text 'Your OUTPUT is the new all time HIGH OUTPUT for this simulation.'
expect_at 14 42 'New HIGH OUTPUT = 2,500,000 MW'
e2e_send_text ' '
e2e_wait_text 'Your PROFIT is the new all time HIGH PROFIT for this simulation.'
expect_at 14 8 'Old HIGH PROFIT = $ 0'
e2e_send_text ' '

e2e_wait_text 'Press <ESC> to Return to DOS , or Press <R> to Restart Simulation'
expect_at 2 33 'SPECTACULAR!!!'
expect_at 6 7 'single NRC event or emergency.  You should consider a career in the'
expect_at 9 14 ' Time Elapsed Since Starting: 01:02:05'
expect_at 10 14 '              Days Simulated:1000 (100%)'
expect_at 11 14 '          Days At Full Power: 321 (32%)'
expect_at 16 14 '       Total Power Generated: 2,500,000 MW'
expect_at 20 17 ' Cost of Plant Operations: $ -30,000,000'
expect_at 21 17 '               Net Profit: $ 750,000'
expect_at 22 17 '              Final Score: 4,321 Points  (High = 0)'
expect_at 24 7 'Press <ESC>'
[[ "$(high_scores)" == "4322 750000 2500000" ]] || e2e_fail "TALVERN.DAT holds '$(high_scores)'"
[[ "$(stat -c %s "$work/TALVERN.DAT")" == "12" ]] || e2e_fail "TALVERN.DAT is not 12 bytes"

# Other keys are ignored; Esc returns to the shell with the terminal restored.
e2e_send_text 'x'
e2e_send Escape
e2e_wait_text 'shell>'
e2e_type_line 'echo back-$((40 + 2))'
e2e_wait_text 'back-42'
[[ "$(e2e_pane '#{cursor_flag}')" == "1" ]] || e2e_fail "the cursor is still hidden after Esc"
[[ "$(e2e_pane '#{alternate_on}')" == "0" ]] || e2e_fail "the terminal is still on the alternate screen"

# The run file is gone, so the second start judges a run of zeros and breaks no record.
e2e_type_line "clear; '$program'"
e2e_wait_text 'Press <ESC> to Return to DOS'
expect_at 2 32 "What's the Hurry?!"
expect_at 4 7 'You were on-line less than a day, and generated only a no amount of'
expect_at 10 14 '              Days Simulated:0 (0%)'
expect_at 22 17 '              Final Score: 0 Points  (High = 4,322)'
[[ "$(high_scores)" == "4322 750000 2500000" ]] || e2e_fail "the all-zero run changed TALVERN.DAT"
[[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "a run file was left behind"

if [[ ! -x "$E2E_BUILD/TALVERN.001" ]]; then
    echo "SKIP: $E2E_BUILD/TALVERN.001 has not been built; the hand-over on R is not checked"
    echo "PASS: evaluation run (without the hand-over)"
    exit 0
fi
e2e_send_text 'r'
e2e_wait_row 6 'SHIELD'
expect_at 6 4 'AUTO S=1'
e2e_send C-c
e2e_wait_text 'shell>'

# On a terminal without an alternate screen (TERM=linux, vt100, ...) the cleared screen is sent
# before the program ends: neither the verdict nor the summary stays behind the prompt.
for term in linux vt100; do
    e2e_type_line "clear; TERM=$term '$program'; echo done-$term"
    e2e_wait_text 'Press <ESC> to Return to DOS'
    e2e_send Escape
    e2e_wait_text "done-$term"
    if grep -qE "Hurry|Final Score|Press <ESC>" <<<"$(e2e_capture)"; then
        e2e_fail "TERM=$term: the last screen stayed after Esc"
    fi
done
echo "PASS: evaluation run"
