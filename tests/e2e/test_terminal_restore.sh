#!/usr/bin/env bash
# However the program ends (Exit, std::exit, a return from main, Ctrl-C, kill with SIGTERM or
# SIGHUP, a fatal signal), the shell it was started from gets its terminal back: normal
# screen, cursor shown, keypad mode off, echo and line editing on, and the usual exit status.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
probe="$E2E_BUILD/platform_probe"

probe_pid() {
    e2e_row 1 | sed -n 's/.*PID \([0-9][0-9]*\).*/\1/p'
}

wait_gone() {
    local end=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$1" 2>/dev/null; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "the program did not end"
        sleep 0.05
    done
}

check_restored() {
    local what="$1"
    [ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "$what: still on the alternate screen"
    [ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "$what: cursor hidden"
    [ "$(e2e_pane '#{keypad_cursor_flag}')" = 0 ] || e2e_fail "$what: cursor keys still in keypad mode"
    e2e_type_line "printf 'MODES-$n:%s\\n' \"\$(stty -a | tr ' ;' '\\n\\n' | grep -x -E -- '-?(echo|icanon|isig)' | sort | tr '\\n' ' ')\""
    e2e_wait_text "MODES-$n:echo icanon isig"
    e2e_type_line "echo ALIVE-$n-\$((6*7))"
    e2e_wait_text "ALIVE-$n-42"
}

n=0
# TERM, the probe's mode, how the program ends, the exit status the shell sees. After a tone
# the sound library is running and must have left the signals to the program.
while read -r term mode ending status; do
    n=$((n + 1))
    e2e_start_shell "$E2E_TMP" "$term"
    # The status is asked for on a line of its own: bash drops the rest of a command line
    # whose program Ctrl-C ended.
    e2e_type_line "$probe $mode"
    e2e_wait_text "PROBE READY"
    [ "$mode" != tone ] || e2e_wait_text "TONE DONE"
    pid="$(probe_pid)"
    [ -n "$pid" ] || e2e_fail "no PID on row 1"
    case "$ending" in
        key-*) e2e_send "${ending#key-}" ;;
        ctrl-c) e2e_send C-c ;;
        kill-*) kill "-${ending#kill-}" "$pid" ;;
    esac
    wait_gone "$pid"
    e2e_type_line "echo STATUS-$n=\$?"
    e2e_wait_text "STATUS-$n=$status"
    check_restored "$term $ending"
done <<'TABLE'
xterm-256color plain key-q 0
xterm-256color plain key-! 4
xterm-256color plain key-# 5
xterm-256color plain ctrl-c 130
xterm-256color plain kill-TERM 143
xterm-256color plain kill-HUP 129
xterm-256color plain kill-SEGV 139
xterm-256color plain kill-ABRT 134
linux plain ctrl-c 130
linux plain key-q 0
screen-256color plain kill-TERM 143
xterm-256color tone ctrl-c 130
xterm-256color tone kill-TERM 143
TABLE
echo "terminal restore: ok"
