#!/usr/bin/env bash
# F1 with the viewer and texts the build ships, as ./scripts/play.sh puts them into the
# working directory: the help's first topic comes up, Page Down shows the next one, Esc
# gives back a rebuilt control room; DOCS shows the manual the same way.
# Usage: test_help_viewer.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

work="$E2E_TMP/run"
mkdir "$work"
for f in PAGEVIEW.EXE TALVERN.HLP TALVERN.DOC; do
    [[ -f "$E2E_BUILD/$f" ]] || e2e_fail "$E2E_BUILD/$f has not been built"
    cp "$E2E_BUILD/$f" "$work/"
done
e2e_start "$work" xterm-256color "$E2E_BUILD/TALVERN.001"
e2e_wait_text "<F1>=Help"

# The keys are armed at the first message stage; a key pressed before it is discarded.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    e2e_send F1
    sleep 0.5
    grep -qF "TALVERN CONTROL ROOM - HELP" <<<"$(e2e_capture)" && break
done
e2e_wait_text "TALVERN CONTROL ROOM - HELP"
e2e_assert_row 1 '^ TALVERN\.HLP +Lines 1-23 of [0-9]+$'
e2e_send NPage
e2e_wait_text "Topic 2 of"
e2e_send Escape
e2e_wait_row 9 "CORE TP"
e2e_wait_text "<F1>=Help"
grep -qF "TALVERN.HLP" <<<"$(e2e_capture)" && e2e_fail "the viewer's screen stayed"

for attempt in 1 2 3 4 5 6 7 8 9 10; do
    e2e_send F7
    sleep 0.5
    grep -qF "Enter Simulator Command: " <<<"$(e2e_capture)" && break
done
e2e_wait_text "Enter Simulator Command: "
e2e_send_text "DOCS"
e2e_send Enter
e2e_wait_row 1 '^ TALVERN\.DOC '
e2e_send q
e2e_wait_row 9 "CORE TP"
e2e_wait_text "<F1>=Help"

echo "PASS: help viewer"
