#!/usr/bin/env bash
# The terminal backend's processes: children run with the terminal handed over and the grid
# redrawn afterwards; the replacing program is the sibling next to the executable, never one
# from PATH or the working directory; a replacement that cannot start ends with one line and
# the terminal restored; a restart starts the program afresh.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
probe="$E2E_BUILD/platform_probe"

# /bin/true, a shell that writes on the terminal and exits 3, a missing program.
for term in xterm-256color linux; do
    e2e_start "$E2E_TMP" "$term" "$probe" child
    e2e_wait_text "CHILD 0 3 -1"
    e2e_assert_row 1 '^PROBE READY'
    e2e_assert_row 3 '^╔════╗$'
    if grep -q SCRIBBLE <<<"$(e2e_capture)"; then e2e_fail "the child's output is still on the screen under $term"; fi
    [ "$(e2e_pane '#{cursor_flag}')" = 0 ] || e2e_fail "cursor shown after the child under $term"
    e2e_send F1
    e2e_wait_row 10 '^KEY 1: 0 59 *$'
    e2e_send q
done

# A decoy of the same name in the working directory and first on PATH.
mkdir -p "$E2E_TMP/work"
printf '#!/bin/sh\necho WRONG SIBLING\nsleep 30\n' > "$E2E_TMP/work/platform_probe"
chmod +x "$E2E_TMP/work/platform_probe"
e2e_start_shell "$E2E_TMP/work" xterm-256color
e2e_type_line "PATH=$E2E_TMP/work:\$PATH $probe replace platform_probe; echo STATUS-1=\$?"
e2e_wait_text "MODE plain"
if grep -q WRONG <<<"$(e2e_capture)"; then e2e_fail "the decoy was started"; fi
e2e_send q
e2e_wait_text "STATUS-1=0"

e2e_type_line "clear; $probe replace NO_SUCH_PROGRAM; echo STATUS-2=\$?"
e2e_wait_text "STATUS-2=1"
e2e_assert_contains "$(e2e_capture_joined)" "platform_probe: cannot start $E2E_BUILD/NO_SUCH_PROGRAM: No such file or directory"
[ "$(e2e_pane '#{alternate_on} #{cursor_flag}')" = "0 1" ] || e2e_fail "terminal not restored after the failed start"

e2e_type_line "clear; $probe restart; echo STATUS-3=\$?"
e2e_wait_text "MODE plain"
e2e_send Home
e2e_wait_row 10 '^KEY 1: 0 71 *$'
e2e_send q
e2e_wait_text "STATUS-3=0"
echo "terminal processes: ok"
