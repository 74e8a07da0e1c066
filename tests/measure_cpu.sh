#!/usr/bin/env bash
# Measures the CPU the simulator uses: about 10 s of the plant running at speed 1 (rods and
# pumps set with F2 to F4), then about 10 s at the F2 prompt, from utime + stime in
# /proc/<pid>/stat. Prints both figures as percent of one core. Not a ctest test; it runs the
# program in tmux with the end-to-end tests' helpers.
#
#   tests/measure_cpu.sh [BUILD_DIR] [SECONDS]
source "$(dirname "$0")/e2e/lib.sh"
e2e_init "${1:-$(dirname "$0")/../build}"
seconds="${2:-10}"
program="$E2E_BUILD/TALVERN.001"
[ -x "$program" ] || { echo "no $program: build the simulator first" >&2; exit 2; }

work="$E2E_TMP/run"
mkdir "$work"
e2e_start "$work" xterm-256color "$program"
pid="$(e2e_pane '#{pane_pid}')"

set_point() {  # KEY PROMPT VALUE
    e2e_send "$1"
    e2e_wait_text "$2"
    e2e_send_text "$3"
    e2e_send Enter
    sleep 0.3
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
measure() {  # percent of one core over $seconds
    local before after hz
    hz="$(getconf CLK_TCK)"
    before="$(cpu_ticks)"
    sleep "$seconds"
    after="$(cpu_ticks)"
    awk -v d="$((after - before))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", d / hz / s * 100 }'
}

e2e_wait_text "<F1>=Help"
set_point F2 "Control Rod Setting" 14
set_point F3 "Primary Pump Rate" 79
set_point F4 "Secondary Pump Rate" 89
running="$(measure)"
# The rods at 14 keep the core warm without melting it for well over the measured time; say
# so if the control room was left meanwhile (meltdown, outage).
e2e_capture | grep -qF "<F1>=Help" || echo "warning: the control room was left during the measurement" >&2

e2e_send F2
e2e_wait_text "Control Rod Setting"
prompt="$(measure)"

echo "running at speed 1: ${running} % of one core"
echo "at the F2 prompt:   ${prompt} % of one core"
