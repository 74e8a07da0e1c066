#!/usr/bin/env bash
# The simulator's children on a real terminal: SIGTERM or SIGHUP to the simulator while the
# viewer or the SHELL child runs ends both, and the shell gets its terminal back as it was
# (modes, cursor, main screen, the next key typed); a SHELL child that stops itself is
# continued, one that keeps stopping itself is ended with a notice; Ctrl-Z and fg while the
# viewer runs give the viewer back, not the control room; a child that leaves an unfinished
# DCS string is followed by a visible control room.
# Usage: test_children.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" && -x "$E2E_BUILD/PAGEVIEW.EXE" ]] || e2e_fail "the programs have not been built"
work="$E2E_TMP/run"
mkdir "$work"
cp "$E2E_BUILD/PAGEVIEW.EXE" "$E2E_BUILD/TALVERN.HLP" "$E2E_BUILD/TALVERN.DOC" "$work"
pidfile="$E2E_TMP/pid"

e2e_start_shell "$work" xterm-256color 'outer> '
e2e_type_line "stty -g > '$E2E_TMP/modes-before'"

start_simulator() {
    rm -f "$pidfile"
    # (bash drops PS1 from a non-interactive shell's variables: it is given to the exec.)
    e2e_type_line "clear; SHELL=/bin/sh bash -c 'echo \$\$ > \"\$1\"; PS1=\"inner> \" exec \"\$2\"' - '$pidfile' '$program'; echo status=\$?"
    e2e_wait_text "<F1>=Help"
    e2e_wait_row 6 'AUTO S=[0-9]'
}
# F1 until the viewer shows.
help_viewer() {
    local end=$((SECONDS + E2E_TIMEOUT))
    e2e_send F1
    until grep -qF 'Topic 1 of' <<<"$(e2e_capture)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "F1 gave no viewer"
        sleep 0.3
        grep -qF 'Topic 1 of' <<<"$(e2e_capture)" || grep -qF 'STANDBY' <<<"$(e2e_capture)" || e2e_send F1
    done
}
children_of() { pgrep -P "$1" || true; }

# Signals while a child has the terminal.
for signal in TERM HUP; do
    for child in viewer shell; do
        start_simulator
        if [[ $child == viewer ]]; then
            help_viewer
        else
            e2e_command SHELL
            e2e_wait_text 'inner>'
        fi
        simulator="$(cat "$pidfile")"
        kids="$(children_of "$simulator")"
        [[ -n "$kids" ]] || e2e_fail "$child: no child is running"
        kill -"$signal" "$simulator"
        e2e_wait_text "status=$((128 + $(kill -l "$signal")))"
        for pid in $simulator $kids; do
            ! kill -0 "$pid" 2>/dev/null || e2e_fail "SIG$signal during the $child: process $pid is still there"
        done
        [[ "$(e2e_pane '#{alternate_on} #{cursor_flag}')" == "0 1" ]] ||
            e2e_fail "SIG$signal during the $child: the terminal was not restored"
        # Every key typed now reaches the shell: no child is left reading the terminal.
        e2e_type_line "clear; stty -g > '$E2E_TMP/modes-after'; echo typed-\$((6 * 7))"
        e2e_wait_text "typed-42"
        cmp -s "$E2E_TMP/modes-before" "$E2E_TMP/modes-after" ||
            e2e_fail "SIG$signal during the $child: the terminal modes changed"
    done
done

# A shell child that stops itself is continued; one that stops itself again at once is ended
# and the control room says so.
start_simulator
simulator="$(cat "$pidfile")"
e2e_command SHELL
e2e_wait_text 'inner>'
e2e_type_line 'kill -STOP $$; echo back-$((1 + 1))'
e2e_wait_text 'back-2'
e2e_type_line 'while :; do kill -STOP $$; done'
e2e_wait_text 'STOPPED AND ENDED'
[[ "$(e2e_cells 12 31 51)" == "║ THE SHELL PROGRAM ║" ]] || e2e_fail "the notice reads '$(e2e_cells 12 31 51)'"
[[ -z "$(children_of "$simulator")" ]] || e2e_fail "the stopped shell is still there"
e2e_send_text x
e2e_wait_text "<F1>=Help"

# A child that ends inside a DCS string: the control room is drawn and visible again.
e2e_command SHELL
e2e_wait_text 'inner>'
e2e_type_line "printf '\\033Pq#0;2;0;0;0'; exit"
e2e_wait_text "<F1>=Help"
e2e_wait_row 6 'AUTO S=[0-9]'
e2e_wait_row 25 '<F10>=More'

# A shell child that turns mouse reporting (and insert mode, bracketed paste, focus events)
# on: they are off again in the control room, and after the program has ended.
modes_off() {  # WHEN
    local flags
    flags="$(e2e_pane '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}#{insert_flag}')"
    [[ "$flags" == 0000 ]] || e2e_fail "$1: the child's modes are still on ($flags)"
}
e2e_command SHELL
e2e_wait_text 'inner>'
e2e_type_line "printf '\\033[?1000h\\033[?1006h\\033[?2004h\\033[?1004h\\033[4h'; exit"
e2e_wait_text "<F1>=Help"
e2e_wait_row 25 '<F10>=More'
modes_off "in the control room"
e2e_command SHELL
e2e_wait_text 'inner>'
e2e_type_line "printf '\\033[?1000h\\033[4h'; exit"
e2e_wait_text "<F1>=Help"

# Ctrl-Z while the viewer runs stops the whole job; fg gives the viewer back, with its keys.
help_viewer
e2e_send C-z
e2e_wait_text 'outer>'
e2e_type_line 'fg'
e2e_wait_text "Topic 1 of"
sleep 0.5
if grep -qF '<F1>=Help' <<<"$(e2e_capture)"; then e2e_fail "the control room was drawn over the viewer"; fi
e2e_send PageDown
e2e_wait_text "Topic 2 of"
e2e_send Escape
e2e_wait_text "<F1>=Help"
# (fg has taken the job out of its command line: no status is echoed.)
e2e_command EXIT
e2e_wait_text 'outer>'
end=$((SECONDS + E2E_TIMEOUT))
while kill -0 "$simulator" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "EXIT did not end the simulator"
    sleep 0.1
done
modes_off "after the program"
echo "PASS: children"
