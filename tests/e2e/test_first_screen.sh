#!/usr/bin/env bash
# The simulator's first screen in a real terminal: started from a shell in an 80 x 25 tmux
# pane in an empty directory, it shows the status line on row 6 and the schematic frame's
# top corners, creates an empty TALVERN.DAT, and Ctrl-C hands the shell back in working order.
# Usage: test_first_screen.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"

# Characters c1..c2 (1-based, inclusive) of a text, counted in characters, not bytes.
columns() { python3 -c 'import sys; print(sys.argv[1][int(sys.argv[2]) - 1:int(sys.argv[3])])' "$1" "$2" "$3"; }

work="$E2E_TMP/run"
mkdir "$work"
e2e_start_shell "$work" xterm-256color 'shell> '
[[ "$(e2e_pane '#{pane_width}x#{pane_height}')" == "80x25" ]] || e2e_fail "the pane is not 80 x 25"

e2e_type_line "'$program'"
e2e_wait_row 6 'SHIELD'
e2e_wait_row 9 'CORE TP'

status="$(e2e_row 6)"
[[ "$(columns "$status" 4 49)" == "AUTO S=1  D=0  SOUND VIEW DMGCTL DEMAND SHIELD" ]] ||
    e2e_fail "row 6 reads '$status'"
[[ "$(columns "$status" 51 51)" == "╔" ]] || e2e_fail "row 6 column 51 is not ╔: '$status'"
[[ "$(columns "$status" 80 80)" == "╗" ]] || e2e_fail "row 6 column 80 is not ╗: '$status'"
[[ "$(columns "$(e2e_row 9)" 6 12)" == "CORE TP" ]] || e2e_fail "the gauge labels are not at column 6"

[[ -f "$work/TALVERN.DAT" ]] || e2e_fail "TALVERN.DAT was not created"
[[ "$(stat -c %s "$work/TALVERN.DAT")" == "0" ]] || e2e_fail "TALVERN.DAT is not empty"

# Ctrl-C ends the program; the shell must answer, echoing what is typed, with the cursor back.
e2e_send C-c
e2e_wait_text 'shell> '
e2e_type_line 'stty -a | tr " ;" "\n\n" | grep -x -- "-*echo"; echo alive-$((40 + 2))'
e2e_wait_text 'alive-42'
screen_text="$(e2e_capture)"
e2e_assert_contains "$screen_text" 'echo alive-$((40 + 2))' "the echoed command line"
grep -qx 'echo' <<<"$screen_text" || e2e_fail "the terminal's echo is off after Ctrl-C"
[[ "$(e2e_pane '#{cursor_flag}')" == "1" ]] || e2e_fail "the cursor is still hidden"
[[ "$(e2e_pane '#{alternate_on}')" == "0" ]] || e2e_fail "the terminal is still on the alternate screen"

echo "PASS: first screen"
