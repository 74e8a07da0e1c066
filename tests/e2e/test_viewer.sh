#!/usr/bin/env bash
# The page viewer in a real terminal at 80 x 25: the shipped help pages topic by topic with
# Page Down and Page Up, End goes to the last topic, Esc hands the shell back with status 0;
# a missing file and a directory give their line and a key ends the viewer with status 1;
# a wrong argument count is refused before the terminal is touched.
# Usage: test_viewer.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

viewer="$E2E_BUILD/PAGEVIEW.EXE"
[[ -x "$viewer" ]] || e2e_fail "$viewer has not been built"
[[ -f "$E2E_BUILD/TALVERN.HLP" ]] || e2e_fail "the build did not place TALVERN.HLP"
[[ -f "$E2E_BUILD/TALVERN.DOC" ]] || e2e_fail "the build did not place TALVERN.DOC"

work="$E2E_TMP/run"
mkdir "$work" "$work/FOLDER.HLP"
cp "$E2E_BUILD/TALVERN.HLP" "$work/"

e2e_start_shell "$work" xterm-256color 'shell> '

e2e_type_line "clear; '$viewer' TALVERN.HLP; echo status=\$?"
e2e_wait_row 2 '^TALVERN CONTROL ROOM - HELP'
e2e_assert_row 1 '^ TALVERN\.HLP +Lines 1-23 of [0-9]+ *$'
e2e_assert_row 25 'PgUp PgDn Page.*Esc Q Leave'
e2e_send NPage
e2e_wait_row 2 '^THE CONTROL ROOM SCREEN'
e2e_assert_row 1 'Lines 24-46 of'
# The rest of the first topic is gone.
e2e_capture | grep -qF 'This help has one screen per topic' && e2e_fail "the first topic is still shown"
e2e_send NPage
e2e_wait_row 2 '^FUNCTION KEYS AND CURSOR KEYS'
e2e_send PPage
e2e_wait_row 2 '^THE CONTROL ROOM SCREEN'
e2e_send Down
e2e_wait_row 1 'Lines 25-47 of'
# From a scrolled line Page Down still brings the next topic's heading to the top.
e2e_send NPage
e2e_wait_row 2 '^FUNCTION KEYS AND CURSOR KEYS'
e2e_assert_row 1 'Lines 47-69 of'
e2e_send End
e2e_wait_row 2 "^THE INSTRUCTOR'S CONSOLE"
e2e_send Home
e2e_wait_row 2 '^TALVERN CONTROL ROOM - HELP'
e2e_send Escape
e2e_wait_text 'status=0'

check_refused() {  # NAME REASON
    e2e_type_line "clear; '$viewer' $1; echo status=\$?"
    e2e_wait_text "Cannot open $1: $2"
    e2e_assert_contains "$(e2e_row 14)" "Press any key" "row 14"
    e2e_send_text 'x'
    e2e_wait_text 'status=1'
}
check_refused TALVERN.DOC 'no such file'
check_refused FOLDER.HLP 'not a regular file'

e2e_type_line "clear; '$viewer'; echo status=\$?"
e2e_wait_text 'status=2'
e2e_assert_contains "$(e2e_capture)" 'Usage: PAGEVIEW.EXE FILE'

e2e_type_line 'echo alive-$((40 + 2))'
e2e_wait_text 'alive-42'
[[ "$(e2e_pane '#{cursor_flag}')" == "1" ]] || e2e_fail "the cursor is still hidden"
echo "PASS: page viewer"
