#!/usr/bin/env bash
# A run recorded in a real terminal with --record, then replayed: --headless --replay of its
# journal writes the same run file and the same log, byte for byte; a replay in the control
# room follows the journal until a key of the operator's takes the plant over, with the
# notice on the message line; a journal kept from an earlier version replays as it did. The
# simulator runs from a folder of its own without the evaluation, so that the run file it
# leaves is kept.
# Usage: test_record_replay.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

[[ -x "$E2E_BUILD/TALVERN.001" ]] || e2e_fail "$E2E_BUILD/TALVERN.001 has not been built"
mkdir "$E2E_TMP/bin" "$E2E_TMP/run"
program="$E2E_TMP/bin/TALVERN.001"
cp "$E2E_BUILD/TALVERN.001" "$program"
work="$E2E_TMP/run"

e2e_start_shell "$work" xterm-256color 'shell> '
e2e_type_line "clear; '$program' --seed 5 --record run.jnl --log run.csv; echo status=\$?"
e2e_wait_text "<F1>=Help"
# A view, a pump set point, a speed, the run's length and the demonstration.
e2e_send F9
e2e_wait_text "Damage Assessment"
e2e_set_point F3 "Enter The New Primary Pump Rate: " 79
e2e_send F7
e2e_wait_text "Enter Simulator Command:"
e2e_type_line "RUN UNTIL 2"
sleep 6
e2e_send F7
e2e_wait_text "Enter Simulator Command:"
e2e_type_line "DEMO"
# The run ends; the evaluation is not beside this copy, so the program ends there.
e2e_wait_text "status=" 120
[[ -s "$work/TALVERNS.COR" ]] || e2e_fail "the recorded run left no run file"
head -1 "$work/run.jnl" | grep -qx "TALVERN.001 journal 1" || e2e_fail "run.jnl is no journal: $(head -1 "$work/run.jnl")"
tail -1 "$work/run.jnl" | grep -q "^end evaluation at=" || e2e_fail "the journal does not end with the run: $(tail -1 "$work/run.jnl")"
grep -q "^key .* scan=61 " "$work/run.jnl" || e2e_fail "the journal lacks the F3 key"
mv "$work/TALVERNS.COR" "$work/recorded.cor"

# The replay without a screen: its run file goes only where --run-file says.
e2e_type_line "clear; '$program' --headless --replay run.jnl --log replay.csv --run-file replay.cor; echo status=\$?"
e2e_wait_text "status=" 60
e2e_assert_contains "$(e2e_capture)" "replay of run.jnl: day "
e2e_assert_contains "$(e2e_capture)" "status=0"
[[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "the headless replay left a run file for the evaluation"
cmp "$work/recorded.cor" "$work/replay.cor" || e2e_fail "the replay's run file differs from the recorded one"
cmp "$work/run.csv" "$work/replay.csv" || e2e_fail "the replay's log differs from the recorded one"

# A journal that is not one: one line, status 2, nothing written.
printf 'TALVERN.001 journal 1\nprogram 0.0.1\n' > "$work/old.jnl"
e2e_type_line "clear; '$program' --headless --replay old.jnl --log old.csv; echo status=\$?"
e2e_wait_text "status=2"
e2e_assert_contains "$(e2e_capture_joined)" "TALVERN.001: old.jnl: line 2: made by version 0.0.1 of the program"
[[ ! -e "$work/old.csv" ]] || e2e_fail "a refused replay wrote its log"

# The replay in the control room: the recorded view comes up by itself; a key takes over.
e2e_type_line "clear; '$program' --replay run.jnl --speed 5; echo status=\$?"
e2e_wait_text "Damage Assessment"
e2e_send x
e2e_wait_row 23 "Replay Ended: You Have The Plant"
# The plant is the operator's: F7 QUIT ends the run. The key may have taken over while a
# recorded question was open (the set point): once the notice has stood, the question shows
# again, and Esc closes it.
sleep 3.5
end=$((SECONDS + E2E_TIMEOUT))
until grep -qF "Enter Simulator Command:" <<<"$(e2e_capture)"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "F7 did not open the command prompt after the take-over"
    grep -qF "Enter The New Primary Pump Rate:" <<<"$(e2e_capture)" && e2e_send Escape && sleep 0.5
    e2e_send F7
    sleep 0.5
done
e2e_type_line "QUIT"
e2e_wait_text "status=" 30
[[ -s "$work/TALVERNS.COR" ]] || e2e_fail "the run taken over did not end in a run file"

# A journal kept from before the console's keys and exam mode (this procedure with --seed 5)
# still replays: the same run file, and the same figures in the log's first twenty columns.
kept="$(cd "$(dirname "$0")/journals" && pwd)"
(cd "$work" && "$program" --headless --replay "$kept/seed5-demo.jnl" --log kept.csv --run-file kept.cor >/dev/null) ||
    e2e_fail "the kept journal did not replay"
cmp "$kept/seed5-demo.cor" "$work/kept.cor" || e2e_fail "the kept journal's run file differs"
cut -d, -f1-20 "$work/kept.csv" | cmp - "$kept/seed5-demo.csv" || e2e_fail "the kept journal's log differs"
echo "PASS"
