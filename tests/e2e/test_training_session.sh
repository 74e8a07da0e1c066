#!/usr/bin/env bash
# A trainer's session in a real terminal, from preparation to debrief: the initial condition
# made without a screen, the exercise tried without a screen (its name and event printed,
# nothing left behind), then delivered with --record and --log: the trainee's rods, FREEZE,
# SNAPSHOT, SNAPSHOT over it, BACKTRACK 1, QUIT; the evaluation judges the exercise's own
# hours without touching the all-time records and writes the report, which shows the
# backtrack, the scenario's and the instructor's events and the trainee's action. --headless
# --replay of the journal gives the same log without writing the snapshot again, and the
# journal replayed in the control room gives the same report, verdict and figures included.
# Usage: test_training_session.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"
work="$E2E_TMP/run"
mkdir "$work"
high_scores() { od -An -v -t d4 "$work/TALVERN.DAT" | tr -s ' ' | sed 's/^ //; s/ $//'; }
listing() { (cd "$work" && ls -A | tr '\n' ' '); }

# Preparation: the plant at the start of day 31, and the exercise on it.
e2e_hot_plant "$program" "$work"
cat > "$work/drill.toml" <<'TOML'
title = "Session drill"
start = "hot.snap"
demo = false
delay = 1

[[event]]
day = 31
hour = 2
kind = "primary-pump-failure"
TOML
# Bests that any run would break.
python3 -c 'import struct, sys; open(sys.argv[1], "wb").write(struct.pack("<iii", 1, 1, 1))' "$work/TALVERN.DAT"
before="$(listing)"

# The try without a screen, twice: its event printed, nothing left behind.
for attempt in 1 2; do
    (cd "$work" && "$program" --headless --scenario drill.toml > try.txt) || e2e_fail "try $attempt failed"
    grep -qx 'exercise "Session drill"' "$work/try.txt" || e2e_fail "try $attempt printed $(cat "$work/try.txt")"
    grep -qx "day 31 02:00 primary-pump-failure" "$work/try.txt" || e2e_fail "try $attempt printed $(cat "$work/try.txt")"
    rm "$work/try.txt"
    [[ "$(listing)" == "$before" ]] || e2e_fail "try $attempt left: $(listing)"
done

# The session, recorded and logged; the evaluation beside the simulator judges it.
e2e_start_shell "$work" xterm-256color 'shell> '
e2e_type_line "clear; '$program' --scenario drill.toml --record lesson.jnl --log lesson.csv; echo status=\$?"
e2e_wait_text "Session drill"
sleep 3.5
# The trainee's own action, then the scenario's pump failure at 02:00.
e2e_set_point F2 "Enter The New Control Rod Setting: " 30
e2e_wait_text "WARNING! - Primary Coolant Pump Failure!" 30
e2e_command "FREEZE"
e2e_wait_cells 23 24 31 " FROZEN "
sleep 1.5
e2e_send Space
end=$((SECONDS + E2E_TIMEOUT))
while [[ "$(e2e_cells 23 24 31)" == " FROZEN " ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the banner stayed after the key"
    sleep 0.1
done
e2e_command "SNAPSHOT S1"
e2e_wait_text "Snapshot Saved: S1.snap"
[[ -f "$work/S1.snap" ]] || e2e_fail "no S1.snap"
sleep 3.5
e2e_command "SNAPSHOT S1"
e2e_wait_text "Snapshot Replaced: S1.snap"
sleep 3.5
# Back to the start of the day: the pump fails again on the new branch.
e2e_command "BACKTRACK 1"
e2e_wait_text "Backtracked To Day 31 Hour 0"
sleep 3.5
e2e_set_point F2 "Enter The New Control Rod Setting: " 35
e2e_wait_text "WARNING! - Primary Coolant Pump Failure!" 30
e2e_command "QUIT"
# Straight to the verdict: no record screen stops the way.
e2e_wait_text "Press <ESC> to Return to DOS" 60
# Judged on the exercise's own hours: a few hours of day 31 are its first day.
e2e_assert_contains "$(e2e_capture)" "Days Simulated:1 ("
[[ "$(high_scores)" == "1 1 1" ]] || e2e_fail "the exercise changed TALVERN.DAT to '$(high_scores)'"
e2e_send Escape
e2e_wait_text "status=0"

digest="$(cat "$work/drill.toml" "$work/hot.snap" | sha256sum | cut -d' ' -f1)"
sed -n 5p "$work/lesson.jnl" | grep -qx "start scenario $digest drill.toml" ||
    e2e_fail "the journal's start is '$(sed -n 5p "$work/lesson.jnl")'"

# The report beside the log: the exercise by name; the abandoned branch greyed under the
# backtrack's mark with what acted in it (the trainee's rods, the pump failure, FREEZE and
# the snapshots); the branch that followed with its own by source.
python3 - "$work/lesson.html" <<'PY' || e2e_fail "the session's report does not show the session"
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
def table(caption):
    m = re.search(r"<caption>" + caption + r"</caption>(.*?)</table>", page, re.S)
    assert m, "no table " + caption
    return m.group(1)
assert "Exercise <b>Session drill</b>" in page, "no exercise title"
abandoned = table(r"\d+ passes abandoned, backtracked to day 31 hour 0")
for what in ("operator: rods set to 30", "scenario: primary-pump-failure", "instructor: FREEZE ",
             "instructor: SNAPSHOT S1.snap"):
    assert what in abandoned, (what, abandoned)
assert "primary-pump-failure" in table(r"Scenario \(\d+\)"), "no scenario event on the new branch"
assert "BACKTRACK to day 31 hour 0" in table(r"Instructor \(\d+\)"), table(r"Instructor \(\d+\)")
assert "rods set to 35" in table(r"Trainee \(\d+\)"), table(r"Trainee \(\d+\)")
assert '<tr class="action">' in page, "no trainee action drawn"
PY

# The debrief: the journal replayed without a screen gives the same log and writes no
# snapshot.
rm "$work/S1.snap"
e2e_type_line "clear; '$program' --headless --replay lesson.jnl --log replay.csv --run-file replay.cor; echo status=\$?"
e2e_wait_text "status=" 60
e2e_assert_contains "$(e2e_capture)" "status=0"
cmp "$work/lesson.csv" "$work/replay.csv" || e2e_fail "the replay's log differs from the session's"
[[ "$(stat -c %s "$work/replay.cor")" == 82 ]] || e2e_fail "the replay wrote no run file"
[[ ! -e "$work/S1.snap" && ! -e "$work/TALVERNS.COR" ]] || e2e_fail "the replay left: $(listing)"

# The journal replayed in the control room, in a folder of its own with the start files, to
# the evaluation: the same log and the same report, the verdict and the figures of its run
# file included.
mkdir "$work/again"
cp "$work/drill.toml" "$work/hot.snap" "$work/TALVERN.DAT" "$work/again/"
e2e_type_line "clear; cd again && '$program' --replay ../lesson.jnl --speed 4 --log lesson.csv; echo status=\$?; cd .."
e2e_wait_text "Press <ESC> to Return to DOS" 90
e2e_send Escape
e2e_wait_text "status=0"
cmp "$work/lesson.csv" "$work/again/lesson.csv" || e2e_fail "the control room's replay logged another run"
cmp "$work/lesson.html" "$work/again/lesson.html" || e2e_fail "the replay's report differs from the session's"
[[ ! -e "$work/again/S1.snap" ]] || e2e_fail "the replay wrote its SNAPSHOT"
[[ "$(od -An -v -t d4 "$work/again/TALVERN.DAT" | tr -s ' ' | sed 's/^ //; s/ $//')" == "1 1 1" ]] ||
    e2e_fail "the replayed exercise changed TALVERN.DAT"
echo "PASS test_training_session"
