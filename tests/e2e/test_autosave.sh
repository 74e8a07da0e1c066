#!/usr/bin/env bash
# A session survives its terminal: SIGHUP and SIGTERM during a run, at a prompt, during SHELL
# and in the help viewer leave the terminal restored, AUTOSAVE.snap holding the hour shown
# and a last line saying how to go on, and --resume of it shows the same day, hour and
# gauges; SIGKILL after a midnight leaves that midnight's autosave; the next start without
# an exercise names the saved session and leaves the file alone; the terminal going away
# keeps the session too.
# Usage: test_autosave.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

program="$E2E_BUILD/TALVERN.001"
[[ -x "$program" ]] || e2e_fail "$program has not been built"
work="$E2E_TMP/run"
mkdir "$work"
for f in PAGEVIEW.EXE TALVERN.HLP; do
    [[ -f "$E2E_BUILD/$f" ]] || e2e_fail "$E2E_BUILD/$f has not been built"
    cp "$E2E_BUILD/$f" "$work/"
done
(cd "$work" && "$program" --headless --seed 7 --days 30 --save-snapshot hot.snap > /dev/null) ||
    e2e_fail "the headless run did not save the plant"
# Day 31 at full power, an hour about every second.
printf 'title = "Autosave drill"\nstart = "hot.snap"\ndemo = false\ndelay = 1\n' > "$work/slow.toml"
printf 'title = "Autosave midnight"\nstart = "hot.snap"\ndemo = false\n' > "$work/fast.toml"

day_cells() { e2e_cells 16 33 38 | tr -d ' '; }
hour_cells() { e2e_cells 16 41 46 | tr -d ' '; }
panel() { e2e_capture | head -22 | python3 -c 'import sys; print("\n".join(l.rstrip("\n").ljust(80)[:50] for l in sys.stdin))'; }
saved_time() {
    python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["plant"]["settings"]["day"], d["plant"]["clock"]["hour"])' "$work/AUTOSAVE.snap"
}
# The simulator started by the pane's shell.
simulator_pid() {
    local shell_pid
    shell_pid="$(e2e_pane '#{pane_pid}')"
    pgrep -P "$shell_pid" -x TALVERN.001 | head -1
}
command_line() {
    local end=$((SECONDS + E2E_TIMEOUT))
    until grep -qF "Enter Simulator Command: " <<<"$(e2e_row 23)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "the command prompt does not come"
        e2e_send F7
        sleep 0.7
    done
    e2e_send_text "$1"
    [[ -z "${2:-}" ]] || e2e_send Enter
}

e2e_start_shell "$work" xterm-256color 'shell> '
for signal in HUP TERM; do
    for where in run prompt shell viewer; do
        rm -f "$work/AUTOSAVE.snap"
        e2e_type_line "clear; SHELL=/bin/sh PS1='inner> ' '$program' --scenario slow.toml; echo \"ended \$?\""
        e2e_wait_text "Autosave drill"
        sleep 3.5
        case "$where" in
            run) ;;
            prompt) command_line "SNAP" ;;
            shell)
                command_line "SHELL" enter
                e2e_wait_text "inner>"
                ;;
            viewer)
                for attempt in 1 2 3 4 5 6 7 8 9 10; do
                    e2e_send F1
                    sleep 0.5
                    grep -qF "TALVERN CONTROL ROOM - HELP" <<<"$(e2e_capture)" && break
                done
                e2e_wait_text "TALVERN CONTROL ROOM - HELP"
                ;;
        esac
        pid="$(simulator_pid)"
        [[ -n "$pid" ]] || e2e_fail "no simulator runs ($where)"
        [[ "$where" == shell || "$where" == viewer ]] || { shown="$(panel)"; shown_time="$(day_cells) $(hour_cells)"; }
        kill "-$signal" "$pid"
        e2e_wait_text "ended $((128 + $(kill -l "$signal")))"
        e2e_assert_contains "$(e2e_capture_joined)" "--resume AUTOSAVE.snap" "the last line ($signal, $where)"
        [[ "$(e2e_pane '#{alternate_on}')" == 0 ]] || e2e_fail "the terminal is left on the alternate screen ($signal, $where)"
        [[ -f "$work/AUTOSAVE.snap" ]] || e2e_fail "no AUTOSAVE.snap after SIG$signal ($where)"
        saved="$(saved_time)"
        if [[ "$where" == run ]]; then
            # The run goes on until the signal: the hour shown then or the next one.
            read -r sd sh <<<"$saved"
            read -r wd wh <<<"$shown_time"
            (( sd * 24 + sh - wd * 24 - wh <= 1 && sd * 24 + sh >= wd * 24 + wh )) ||
                e2e_fail "SIG$signal during a run saved day $sd hour $sh, the screen showed $shown_time"
        elif [[ "$where" == prompt ]]; then
            [[ "$saved" == "$shown_time" ]] || e2e_fail "SIG$signal at a prompt saved $saved, the screen showed $shown_time"
        fi
        [[ "$(e2e_row 1)" =~ ^ended ]] || e2e_type_line "clear"
        e2e_type_line "clear; '$program' --resume AUTOSAVE.snap; echo \"ended \$?\""
        e2e_wait_text "Snapshot Resumed: AUTOSAVE.snap"
        [[ "$(day_cells) $(hour_cells)" == "$saved" ]] ||
            e2e_fail "resumed at $(day_cells) $(hour_cells), saved at $saved ($signal, $where)"
        if [[ "$where" == prompt ]]; then
            [[ "$(panel)" == "$shown" ]] || e2e_fail "the resumed gauges differ ($signal):
$(diff <(echo "$shown") <(echo "$(panel)"))"
        fi
        pid="$(simulator_pid)"
        kill -KILL "$pid"
        e2e_wait_text "ended 137"
        e2e_type_line "reset; clear"
        e2e_wait_row 1 '^shell>'
    done
done

# SIGKILL after a midnight: that midnight's autosave resumes.
rm -f "$work/AUTOSAVE.snap"
e2e_type_line "clear; '$program' --scenario fast.toml; echo \"ended \$?\""
e2e_wait_text "Autosave midnight"
end=$((SECONDS + 40))
until [[ "$(day_cells)" == 32 ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "day 32 did not come"
    sleep 0.1
done
sleep 0.5
kill -KILL "$(simulator_pid)"
e2e_wait_text "ended 137"
[[ "$(saved_time)" == "32 0" ]] || e2e_fail "the midnight's autosave holds $(saved_time)"
e2e_type_line "reset; clear"
e2e_wait_row 1 '^shell>'

# The next start names it and keeps it; it resumes at day 32 hour 0.
cp "$work/AUTOSAVE.snap" "$work/kept.snap"
e2e_type_line "clear; '$program'; echo \"ended \$?\""
e2e_wait_text "Saved Session Found: Day 32 Hour 0"
e2e_wait_text "Resume It With --resume AUTOSAVE.snap Or Play On"
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(day_cells)" == 1 ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the new run did not start at day 1"
    sleep 0.1
done
sleep 1
cmp -s "$work/AUTOSAVE.snap" "$work/kept.snap" || e2e_fail "the new run changed the autosave before its first midnight"
kill -HUP "$(simulator_pid)"
e2e_wait_text "ended 129"
e2e_type_line "reset; clear"
e2e_wait_row 1 '^shell>'
e2e_type_line "clear; '$program' --resume kept.snap; echo \"ended \$?\""
e2e_wait_text "Snapshot Resumed: kept.snap"
[[ "$(day_cells) $(hour_cells)" == "32 0" ]] || e2e_fail "the midnight's autosave resumed at $(day_cells) $(hour_cells)"
kill -KILL "$(simulator_pid)"
e2e_wait_text "ended 137"

# The terminal itself goes away (the tmux server ends, as an SSH connection drops): the
# session is kept all the same.
lost="$E2E_TMP/lost"
mkdir "$lost"
cp "$work/hot.snap" "$work/slow.toml" "$lost/"
e2e_start "$lost" xterm-256color "$program" --scenario slow.toml
e2e_wait_text "Autosave drill"
sleep 3.5
e2e_kill
[[ -f "$lost/AUTOSAVE.snap" ]] || e2e_fail "no AUTOSAVE.snap after the terminal went away"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["format"] == "talvern-snapshot" and d["session"]["options"] == ["--scenario=slow.toml"], d["session"]' \
    "$lost/AUTOSAVE.snap" || e2e_fail "the autosave after the terminal went away is not the session"

# --no-autosave: a hangup ends the program at once and keeps nothing.
off="$E2E_TMP/off"
mkdir "$off"
cp "$work/hot.snap" "$work/slow.toml" "$off/"
e2e_start_shell "$off" xterm-256color 'shell> '
e2e_type_line "clear; '$program' --no-autosave --scenario slow.toml; echo \"ended \$?\""
e2e_wait_text "Autosave drill"
sleep 3.5
kill -HUP "$(simulator_pid)"
e2e_wait_text "ended 129"
[[ ! -e "$off/AUTOSAVE.snap" ]] || e2e_fail "--no-autosave kept the session"
echo "PASS test_autosave"
