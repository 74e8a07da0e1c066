#!/usr/bin/env bash
# Both programs in working directories left hostile, in a real terminal: a high-score file
# that is a link to /dev/zero and a run file that is a FIFO end on the error screen at once
# (no endless read, no blocked open) with nothing changed; a planted link under the old
# temporary name does not lead the records' write out of the directory; the simulator tells
# of a high-score file it cannot read on its message line and starts as usual; Ctrl-S is a
# plain key to it; and neither program starts without a terminal that can place the cursor.
# Usage: test_hostile_files.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

simulator="$E2E_BUILD/TALVERN.001"
evaluator="$E2E_BUILD/TALVERN.002"
[[ -x "$simulator" && -x "$evaluator" ]] || e2e_fail "the programs have not been built"

write_run() {  # a run that breaks all three records of a fresh file
    python3 - "$1/TALVERNS.COR" <<'PY'
import struct, sys
data = struct.pack("<hihhfff", 0, 5000, 40, 1000, 10.0, 250.0, 60.0) + bytes(58 - 22) + struct.pack('<i', 777)
data += bytes(82 - len(data))
open(sys.argv[1], 'wb').write(data)
PY
}
# Names, kinds, sizes and link targets of a folder, to compare before and after.
listing() { (cd "$1" && find . -mindepth 1 -printf '%p %y %s %l %m\n' | sort); }

outside="$E2E_TMP/outside"
mkdir "$outside"
printf 'victim' > "$outside/victim"
outside_before="$(listing "$outside")"

e2e_start_shell "$E2E_TMP" xterm-256color 'shell> '

error_case() {  # NAME PREPARE MESSAGE
    local name="$1" prepare="$2" message="$3" work before
    work="$E2E_TMP/$name"
    mkdir "$work"
    (cd "$work" && eval "$prepare")
    before="$(listing "$work")"
    e2e_type_line "cd '$work' && clear && '$evaluator'; echo status=\$?"
    e2e_wait_text '***** ERROR! *****'
    e2e_assert_contains "$(e2e_row 12)" "$message" "$name: row 12"
    [[ "$(listing "$work")" == "$before" ]] || e2e_fail "$name: the directory changed: $(listing "$work")"
    e2e_send_text ' '
    e2e_wait_text 'status=1'
}

error_case zero-link 'write_run . && ln -s /dev/zero TALVERN.DAT' 'Path/File Access Error, Error = 75 at Line 32.'
error_case fifo 'mkfifo TALVERNS.COR' 'Path/File Access Error, Error = 75 at Line 31.'
error_case fifo-link "mkfifo '$outside/pipe' && ln -s '$outside/pipe' TALVERN.DAT && write_run ." \
    'Path/File Access Error, Error = 75 at Line 32.'
rm "$outside/pipe"
# A sparse 1 GiB high-score file is not the program's: refused at once, nothing copied.
error_case huge 'write_run . && truncate -s 1G TALVERN.DAT' 'Path/File Access Error, Error = 75 at Line 32.'

# An evaluation that cannot finish keeps the run; the next start of the simulator says so on
# its first screen and hands the run to the evaluation, which then saves its records.
work="$E2E_TMP/waiting"
mkdir "$work" "$work/TALVERN.DAT"
write_run "$work"
e2e_type_line "cd '$work' && clear && '$evaluator'; echo status=\$?"
e2e_wait_text '***** ERROR! *****'
e2e_send_text ' '
e2e_wait_text 'status=1'
rmdir "$work/TALVERN.DAT"
e2e_type_line "clear && '$simulator' --seed 3; echo status=\$?"
e2e_wait_text "Unjudged Run Found: Handing It To The Evaluation"
e2e_wait_text "Your SCORE is the new all time HIGH SCORE"
for record in OUTPUT PROFIT; do
    e2e_send_text ' '
    e2e_wait_text "Your $record is the new all time HIGH $record"
done
e2e_send_text ' '
e2e_wait_text 'Press <ESC>'
e2e_send Escape
e2e_wait_text 'status=0'
[[ "$(od -An -t d4 "$work/TALVERN.DAT" | tr -s ' ')" == " 250 777 5000" && ! -e "$work/TALVERNS.COR" ]] ||
    e2e_fail "the waiting run's records were not saved: $(listing "$work")"

# Started with standard error closed, the program's closing line (here: the run file cannot
# be written) does not land in the log.
work="$E2E_TMP/closed-stderr"
mkdir "$work" "$work/TALVERNS.COR"
e2e_type_line "cd '$work' && clear && '$simulator' --log run.csv 2>&-; echo status=\$?"
e2e_wait_text "<F1>=Help"
e2e_send F7
e2e_wait_text "Enter Simulator Command: "
e2e_send_text QUIT
e2e_send Enter
e2e_wait_text 'status=1'
if grep -q TALVERN "$work/run.csv"; then e2e_fail "the error line went into the log: $(tail -2 "$work/run.csv")"; fi
[[ "$(head -1 "$work/run.csv")" == pass,day,* ]] || e2e_fail "the log lost its header: $(head -2 "$work/run.csv")"

# A planted TALVERN.DAT.new pointing outside: the records are written beside the file under a
# fresh name, and the link's target stays as it was.
work="$E2E_TMP/planted"
mkdir "$work"
write_run "$work"
ln -s "$outside/victim" "$work/TALVERN.DAT.new"
e2e_type_line "cd '$work' && clear && '$evaluator'; echo status=\$?"
for record in SCORE OUTPUT PROFIT; do
    e2e_wait_text "Your $record is the new all time HIGH $record"
    e2e_send_text ' '
done
e2e_wait_text 'Press <ESC>'
e2e_send Escape
e2e_wait_text 'status=0'
[[ "$(od -An -t d4 "$work/TALVERN.DAT" | tr -s ' ')" == " 250 777 5000" ]] ||
    e2e_fail "TALVERN.DAT holds $(od -An -t d4 "$work/TALVERN.DAT")"
[[ -L "$work/TALVERN.DAT.new" && ! -e "$work/TALVERNS.COR" ]] || e2e_fail "planted: $(listing "$work")"
# Beside them the trainee records, stored: a regular file, and no run id left pending.
[[ -f "$work/TALVERN.DB" && ! -L "$work/TALVERN.DB" && ! -e "$work/TALVERNS.RID" ]] ||
    e2e_fail "planted: the session was not stored: $(listing "$work")"
[[ "$(listing "$work" | wc -l)" == 3 ]] || e2e_fail "planted: a temporary file is left: $(listing "$work")"
[[ "$(listing "$outside")" == "$outside_before" && "$(cat "$outside/victim")" == victim ]] ||
    e2e_fail "the file outside was touched"

# No terminal, or one that cannot place the cursor: one line and status 1, nothing drawn, and
# neither the log nor the journal asked for is left behind to push the next run's names on.
work="$E2E_TMP/terminal"
mkdir "$work"
e2e_type_line "cd '$work' && clear && '$simulator' --log run.csv --record run.jnl > out.txt; echo status=\$?"
e2e_wait_text 'status=1'
e2e_assert_contains "$(e2e_capture)" "TALVERN.001: standard output is not a terminal" "the redirected start"
[[ ! -s "$work/out.txt" ]] || e2e_fail "something was drawn into the file: $(od -c "$work/out.txt" | head -3)"
[[ "$(ls "$work")" == out.txt ]] || e2e_fail "the refused start left: $(ls "$work")"
e2e_type_line "clear && '$simulator' --log run.csv <&-; echo closed-status=\$?"
e2e_wait_text 'closed-status=1'
e2e_assert_contains "$(e2e_capture)" "TALVERN.001: standard input is not a terminal" "standard input closed"
[[ "$(ls "$work")" == out.txt ]] || e2e_fail "the start without a keyboard left: $(ls "$work")"
# A marker of its own: the previous step's "status=1" may still be on the screen.
e2e_type_line "clear && TERM=dumb '$evaluator'; echo dumb-status=\$?"
e2e_wait_text 'dumb-status=1'
e2e_assert_contains "$(e2e_capture)" "TALVERN.002: this terminal cannot place the cursor (TERM=dumb)" "TERM=dumb"

# The simulator with a high-score file it cannot read: one line on its message line, then
# the usual control room; after Ctrl-S it still answers and its core warms.
work="$E2E_TMP/simulator"
mkdir "$work"
ln -s /dev/zero "$work/TALVERN.DAT"
e2e_type_line "cd '$work' && clear && '$simulator'; echo status=\$?"
e2e_wait_text "TALVERN.DAT is not a readable file; no records read"
e2e_wait_text "<F1>=Help"
e2e_send C-s
e2e_send F2
e2e_wait_text "Enter The New Control Rod Setting: "
e2e_send_text 14
e2e_send Enter
end=$((SECONDS + E2E_TIMEOUT))
until ! grep -qF ' 65° ' <<<"$(e2e_row 8 | cut -c1-20)"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the control room stood still after Ctrl-S"
    sleep 0.1
done
e2e_send C-c
e2e_wait_text 'shell>'  # the shell drops the rest of a command line ended by Ctrl-C
e2e_type_line 'echo ended=$?'
e2e_wait_text 'ended=130'
[[ -L "$work/TALVERN.DAT" && "$(listing "$work" | wc -l)" == 1 ]] || e2e_fail "simulator: $(listing "$work")"
[[ "$(listing "$outside")" == "$outside_before" ]] || e2e_fail "the folder outside was touched"

# A signal in the first moments, before or while the terminal is taken, ends the program with
# the signal's own status.
e2e_type_line "clear; for d in 0.0001 0.001 0.002 0.005 0.01 0.02 0.05; do timeout --foreground --preserve-status -s TERM \$d '$simulator'; echo -n \"s=\$? \"; done; echo done"
e2e_wait_text 'done'
[[ "$(e2e_capture_joined | grep -o 's=[0-9]*' | sort -u)" == "s=143" ]] ||
    e2e_fail "an early signal ended with: $(e2e_capture_joined | grep -o 's=[0-9]*' | tr '\n' ' ')"

# A signal exit on a terminal whose reset strings carry padding: none of it shows as text.
e2e_type_line "clear && bash -c 'echo \$\$ > \"\$1\"; TERM=vt100 exec \"\$2\"' - '$E2E_TMP/pid' '$simulator'; echo killed=\$?"
e2e_wait_text "<F1>=Help"
kill -TERM "$(cat "$E2E_TMP/pid")"
e2e_wait_text 'killed=143'
if grep -qF '$<' <<<"$(e2e_capture_all)"; then e2e_fail "raw padding was written: $(e2e_capture_all | grep -F '$<')"; fi

# Without a screen: a journal and a log are read into memory of their own size (a small
# address-space limit holds them), and every writing option past the file-size limit says
# "disk full" and leaves no temporary file.
work="$E2E_TMP/limits"
mkdir "$work"
(cd "$work" && "$simulator" --headless --days 3 --seed 4 --log run.csv > /dev/null) || e2e_fail "the headless run failed"
printf 'TALVERN.001 journal 1\n' > "$work/j.jnl"
out="$(cd "$work" && ulimit -v 300000 && "$simulator" --headless --replay j.jnl 2>&1)" || true
[[ "$out" == "TALVERN.001: j.jnl: line "* ]] || e2e_fail "the journal under a memory limit: $out"
out="$(cd "$work" && ulimit -v 300000 && "$evaluator" --report run.csv small.html 2>&1)" ||
    e2e_fail "the report under a memory limit: $out"
rm -f "$work/small.html" "$work/TALVERNS.COR" "$work/j.jnl"
before="$(listing "$work")"
while read -r name options; do
    out="$(cd "$work" && ulimit -f 2 && eval "$options" 2>&1)" || true
    e2e_assert_contains "$out" "disk full" "$name past the file-size limit"
    # The log is written line by line and kept as far as it got; nothing else is left.
    left="$(listing "$work" | grep -v -e '^\./new\.csv ' -e '^\./TALVERNS\.COR ' | grep -vxF "$before" || true)"
    [[ -z "$left" ]] || e2e_fail "$name past the file-size limit left: $left"
    rm -f "$work"/new* "$work"/TALVERNS.COR
    before="$(listing "$work")"
done <<LIST
snapshot '$simulator' --headless --days 2 --save-snapshot new.snap
report '$evaluator' --report run.csv new.html
log '$simulator' --headless --days 30 --log new.csv
LIST

echo "PASS: hostile files"
