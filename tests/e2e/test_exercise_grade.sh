#!/usr/bin/env bash
# An exercise with criteria in a real terminal at 80 x 25: the session recorded and logged,
# QUIT, the verdict and the summary, then its grade on a screen of its own with the exit
# prompt under it; TALVERN.002 --grade on the session's journal prints the same grade, and
# refuses it against another scenario.
# Usage: test_exercise_grade.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

simulator="$E2E_BUILD/TALVERN.001"
evaluation="$E2E_BUILD/TALVERN.002"
[[ -x "$simulator" && -x "$evaluation" ]] || e2e_fail "the programs have not been built"
work="$E2E_TMP/run"
mkdir "$work"

e2e_hot_plant "$simulator" "$work"
cat > "$work/drill.toml" <<'TOML'
title = "Graded drill"
start = "hot.snap"
demo = false
pass_mark = 50

[[criterion]]
id = "core-cool"
title = "Core at most 2000 degrees"
kind = "limit"
parameter = "core_temp"
max = 2000

[[criterion]]
id = "no-meltdown"
title = "No meltdown"
kind = "never"
ending = "meltdown"
TOML

e2e_start_shell "$work" xterm-256color 'shell> '
e2e_type_line "clear; '$simulator' --scenario drill.toml --record lesson.jnl --log lesson.csv; echo status=\$?"
e2e_wait_text "Graded drill"
sleep 3.5
e2e_command "QUIT"
e2e_wait_text "Press <ESC> to Return to DOS , or Press <R> to Restart Simulation" 60
e2e_assert_contains "$(e2e_capture)" "Days Simulated:"
e2e_send Escape
e2e_wait_text "Exercise Graded Against Its Criteria"
e2e_assert_contains "$(e2e_row 5)" "Criterion                          Result              Score Hour"
e2e_assert_contains "$(e2e_row 6)" "Core at most 2000 degrees          met                 1.00"
e2e_assert_contains "$(e2e_row 7)" "No meltdown                        met                 1.00"
e2e_assert_contains "$(e2e_row 22)" "Total: 100.0 of 100     Pass Mark: 50.0     PASSED"
e2e_assert_contains "$(e2e_row 24)" "Press <ESC> to Return to DOS , or Press <R> to Restart Simulation"
e2e_send Escape
e2e_wait_text "status=0"

# A marker of its own: the line before still shows the session's "status=0" until clear runs.
e2e_type_line "clear; '$evaluation' --grade lesson.jnl drill.toml > grade.txt; echo graded=\$?"
e2e_wait_text "graded=" 60
e2e_assert_contains "$(e2e_capture)" "graded=0"
sed -n 2,4p "$work/grade.txt" > "$work/grade-lines.txt"
printf 'grade 100.0, pass mark 50.0: PASSED\n  core-cool: met, score 1.00\n  no-meltdown: met, score 1.00\n' |
    cmp - "$work/grade-lines.txt" || e2e_fail "--grade printed $(cat "$work/grade.txt")"
[[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "--grade left a run file"

sed 's/pass_mark = 50/pass_mark = 60/' "$work/drill.toml" > "$work/other.toml"
e2e_type_line "clear; '$evaluation' --grade lesson.jnl other.toml 2> refused.txt; echo status=\$?"
e2e_wait_text "status=2"
echo "TALVERN.002: lesson.jnl: recorded from the scenario 'drill.toml', not from 'other.toml'" |
    cmp - "$work/refused.txt" || e2e_fail "--grade against another scenario said $(cat "$work/refused.txt")"
echo "PASS test_exercise_grade"
