#!/usr/bin/env bash
# Command mode and the ways out of the control room in a real terminal: F7 answers on row 23
# and Esc gives the cycle back; F1 without the viewer shows the not-found notice, F1 and DOCS
# with a stand-in viewer start it with the file name and come back to a rebuilt control
# room; SHELL runs the shell and comes back; RESTART starts a fresh run; EXIT leaves the
# working directory as it was; QUIT hands the run to the evaluation.
# Usage: test_command_mode.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"

control_room_back() {
    e2e_wait_text "<F1>=Help"
    e2e_wait_row 6 'AUTO S=[0-9]  D=[0-9]'
}
listing() { find "$1" -mindepth 1 -printf '%f %s %T@ %m\n' | sort; }

work="$E2E_TMP/run"
mkdir "$work"
# The shell of SHELL is $SHELL; the one used here shows its own prompt.
e2e_start_shell "$work" xterm-256color
e2e_type_line "SHELL=/bin/sh PS1='inner> ' $program"
control_room_back

# Answers on row 23; the prompt stays until Esc.
e2e_command "speed 3"
e2e_wait_row 23 '^ {22}SPEED = 3 {23}'
e2e_wait_row 23 'Enter Simulator Command: '
e2e_wait_row 6 'S=3'
e2e_send_text "sound"
e2e_send Enter
e2e_wait_row 23 '^ {21}SOUND is ON {22}'
e2e_wait_row 23 'Enter Simulator Command: '
e2e_send_text "valve 9"
e2e_send Enter
e2e_wait_row 23 'VALVE 9 <-- \?\?\? INVALID COMMAND \?\?\?'
e2e_wait_row 23 'Enter Simulator Command: ' 10
e2e_send Escape
e2e_wait_row 23 'Reactor Off-Line'

# Help without the viewer: the notice until a key, then the control room again.
e2e_send F1
e2e_wait_text "FILE IS NOT FOUND"
[[ "$(e2e_cells 12 31 51)" == "║  THE PAGEVIEW.EXE ║" ]] || e2e_fail "the notice reads '$(e2e_cells 12 31 51)'"
e2e_send_text x
control_room_back
e2e_assert_row 13 'ROD OUT  PCP OUT  SCP OUT  ACP OUT'

# A stand-in viewer that records how it was started.
cat > "$work/PAGEVIEW.EXE" <<'VIEWER'
#!/bin/sh
printf '%s\n' "$0" "$@" > viewer-argv.txt
VIEWER
chmod +x "$work/PAGEVIEW.EXE"
e2e_send F1
control_room_back
end=$((SECONDS + E2E_TIMEOUT))
until [[ -f "$work/viewer-argv.txt" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the viewer was not started"
    sleep 0.05
done
[[ "$(cat "$work/viewer-argv.txt")" == $'./PAGEVIEW.EXE\nTALVERN.HLP' ]] ||
    e2e_fail "the viewer was started as '$(cat "$work/viewer-argv.txt")'"
rm "$work/viewer-argv.txt"
e2e_command "docs"
control_room_back
e2e_wait_row 13 'ROD OUT'
[[ "$(cat "$work/viewer-argv.txt" 2>/dev/null)" == $'./PAGEVIEW.EXE\nTALVERN.DOC' ]] ||
    e2e_fail "DOCS started '$(cat "$work/viewer-argv.txt" 2>/dev/null)'"
e2e_assert_contains "$(e2e_capture)" "CORE TP" "the rebuilt control room"
grep -qF "STANDBY" <<<"$(e2e_capture)" && e2e_fail "the STANDBY box stayed"

# The shell and back.
e2e_command "shell"
e2e_wait_text "inner>"
# The shell starts on a clear screen: its prompt on row 1, nothing from before the program.
e2e_wait_row 1 '^inner>'
grep -qF "PS1=" <<<"$(e2e_capture)" && e2e_fail "the text from before the program shows above the shell"
e2e_type_line 'echo inside-$((6 * 7))'
e2e_wait_text "inside-42"
e2e_type_line "exit"
control_room_back
e2e_wait_row 13 'ROD OUT'

# RESTART: a fresh run with the start settings on day 1. The pretest first moves the clock
# to day 2 hour 3 (27 simulated hours at one a second, silently).
e2e_command "sound off"
e2e_wait_row 23 'SOUND is OFF'
e2e_wait_row 23 'Enter Simulator Command: '
e2e_send_text "pretest"
e2e_send Enter
e2e_wait_row 23 'TESTING CORE SYSTEMS'
e2e_wait_row 16 '^ +100% +100% +100% +2 +3 ' 60
e2e_wait_row 23 'Enter Simulator Command: '
e2e_send_text "restart"
e2e_send Enter
e2e_wait_row 6 'AUTO S=1  D=0'
e2e_wait_row 16 '^ +100% +100% +100% +1 +0 '

# QUIT: the run goes to the evaluation.
e2e_command "quit"
e2e_wait_text "Press <ESC> to Return to DOS"
e2e_send Escape
e2e_wait_text "$ "
# The screen the shell of SHELL wrote was cleared after it: none of it shows now.
grep -qF "inside-42" <<<"$(e2e_capture)" && e2e_fail "the shell's text stayed on the screen"

# EXIT in a working directory of its own: nothing in it changes.
quiet="$E2E_TMP/quiet"
mkdir "$quiet"
e2e_start_shell "$quiet" xterm-256color
e2e_type_line "$program"
control_room_back
before="$(listing "$quiet")"
[[ -n "$before" ]] || e2e_fail "the start-up left no high-score file"
sleep 1.1  # a rewrite would now show in the modification times
e2e_command "exit"
e2e_wait_row 1 '^\$ '
[[ "$(listing "$quiet")" == "$before" ]] || e2e_fail "EXIT changed the working directory: '$(listing "$quiet")' from '$before'"
e2e_type_line 'echo "status $?"'
e2e_wait_text "status 0"
# The screen was cleared: nothing of the control room is left above the prompt.
grep -qF "CORE TP" <<<"$(e2e_capture)" && e2e_fail "the control room stayed on the screen"

echo "PASS: command mode"
