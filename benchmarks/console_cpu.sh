#!/usr/bin/env bash
# The simulator's CPU with the instructor's consoles attached: the real TALVERN.001 in tmux at
# 80 x 25, offering its session (--console), with the plant of a headless run resumed and
# running at speed 1; measured from utime + stime in /proc/<pid>/stat over SECONDS each:
# running with no console attached, running with two TALVERN.003 attached (each in a window
# of its own, showing the mirror), and at the F2 prompt with both still attached. The
# consoles' own CPU at the prompt is printed too. Prints one figure a line, "name percent",
# percent of one core; scripts/bench.sh compares them with their goals. Not a ctest test.
#
#   benchmarks/console_cpu.sh [BUILD_DIR] [SECONDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "${1:-$(dirname "$0")/../build}"
seconds="${2:-20}"
program="$E2E_BUILD/TALVERN.001"
console="$E2E_BUILD/TALVERN.003"
[[ -x "$program" && -x "$console" ]] || { echo "build TALVERN.001 and TALVERN.003 first" >&2; exit 2; }

work="$E2E_TMP/run"
mkdir "$work"
chmod 700 "$work"
# The plant of a 30-day headless run, resumed: it runs on at speed 1 in the control room for
# well over the measured minute (the views cycling by themselves as nobody touches a key).
(cd "$work" && "$program" --headless --seed 7 --days 30 --save-snapshot hot.snap > made.txt) ||
    { echo "the headless run did not save the plant" >&2; exit 2; }
e2e_start "$work" xterm-256color "$program" --resume hot.snap --console room.sock
window_pid() { e2e_tmux display-message -p -t "$E2E_SESSION:$1" '#{pane_pid}'; }
window_text() { e2e_tmux capture-pane -p -t "$E2E_SESSION:$1"; }
wait_window() {  # WINDOW TEXT
    local end=$((SECONDS + E2E_TIMEOUT))
    until window_text "$1" | grep -qF -- "$2"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "window $1 never showed '$2'"
        sleep 0.1
    done
}
wait_window 0 "<F1>=Help"
simulator_pid="$(window_pid 0)"

ticks() {  # utime + stime of each PID, summed
    local pid total=0
    for pid in "$@"; do total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat"))); done
    echo "$total"
}
percent() {  # TICKS over $seconds, as percent of one core
    awk -v d="$1" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", d / hz / s * 100 }'
}
in_control_room() {
    window_text 0 | grep -qF "<F1>=Help" || echo "warning: the control room was left during the measurement" >&2
}

before="$(ticks "$simulator_pid")"
sleep "$seconds"
alone="$(percent $(($(ticks "$simulator_pid") - before)))"
in_control_room

for window in 1 2; do
    e2e_tmux new-window -d -t "$E2E_SESSION:$window" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        "$console" room.sock
    wait_window "$window" "<F1>=Help"
done
consoles=("$(window_pid 1)" "$(window_pid 2)")
before="$(ticks "$simulator_pid")"
sleep "$seconds"
attached="$(percent $(($(ticks "$simulator_pid") - before)))"
in_control_room

e2e_tmux send-keys -t "$E2E_SESSION:0" F2
wait_window 0 "Control Rod Setting"
sleep 1  # the consoles are shown the prompt first
before="$(ticks "$simulator_pid")"
before_consoles="$(ticks "${consoles[@]}")"
sleep "$seconds"
prompt="$(percent $(($(ticks "$simulator_pid") - before)))"
prompt_consoles="$(percent $(($(ticks "${consoles[@]}") - before_consoles)))"
window_text 0 | grep -qF "Control Rod Setting" || echo "warning: the prompt closed during the measurement" >&2

echo "running_alone $alone"
echo "running_two_consoles $attached"
echo "prompt_two_consoles $prompt"
echo "prompt_consoles_themselves $prompt_consoles"
