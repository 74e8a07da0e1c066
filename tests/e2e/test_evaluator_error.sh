#!/usr/bin/env bash
# The evaluation program's error screen in a real terminal: a high-score file that cannot be
# read (a directory of that name) or whose new records cannot be written (no room for them
# under the shell's file-size limit) ends on the red error box, and a key hands the shell
# back. The run file stays until the records are saved.
# Usage: test_evaluator_error.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.002"
[[ -x "$program" ]] || e2e_fail "$program has not been built"

write_run() {  # a run with a positive score, so that a record is written
    python3 - "$1/TALVERNS.COR" <<'PY'
import struct, sys
data = struct.pack('<hihhfff', 0, 5000, 40, 1000, 10.0, 250.0, 60.0) + bytes(82 - 20)
open(sys.argv[1], 'wb').write(data)
PY
}

check_case() {  # NAME PREPARE MESSAGE RUN_FILE_KEPT [LIMIT]
    local name="$1" prepare="$2" message="$3" kept="$4" limit="${5:-unlimited}" work
    work="$E2E_TMP/$name"
    mkdir "$work"
    write_run "$work"
    (cd "$work" && eval "$prepare")
    e2e_type_line "cd '$work' && clear && (ulimit -f $limit; exec '$program'); echo status=\$?"
    e2e_wait_text '***** ERROR! *****'
    e2e_assert_contains "$(e2e_row 12)" "$message" "row 12"
    e2e_assert_contains "$(e2e_row 14)" "Press any key to continue..." "row 14"
    if [[ "$kept" == yes ]]; then
        [[ -e "$work/TALVERNS.COR" ]] || e2e_fail "$name: the run file was deleted before the high scores were read"
    else
        [[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "$name: the run file was not deleted"
    fi
    e2e_send_text ' '
    e2e_wait_text 'status=1'
}

e2e_start_shell "$E2E_TMP" xterm-256color 'shell> '

check_case unreadable 'mkdir TALVERN.DAT' 'Path/File Access Error, Error = 75 at Line 32.' yes
check_case unwritable 'printf "\001\000\000\000" > TALVERN.DAT' 'Disk Full, Error = 61 at Line 81.' yes 0
# The failed write kept the old record.
[[ "$(od -An -t x1 "$E2E_TMP/unwritable/TALVERN.DAT" | tr -d ' ')" == "01000000" ]] ||
    e2e_fail "the failed write changed TALVERN.DAT"

e2e_type_line 'echo alive-$((40 + 2))'
e2e_wait_text 'alive-42'
[[ "$(e2e_pane '#{cursor_flag}')" == "1" ]] || e2e_fail "the cursor is still hidden"
echo "PASS: evaluation error screen"
