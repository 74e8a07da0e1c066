#!/usr/bin/env bash
# Measures the CPU the simulator uses: about 10 s of the plant running at speed 1 (rods and
# pumps set with F2 to F4), then about 10 s at the F2 prompt, from utime + stime in
# /proc/<pid>/stat. Prints both figures as percent of one core. Not a ctest test.
#
#   tests/measure_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
seconds="${2:-10}"
program="$build/TALVERN.001"
[ -x "$program" ] || { echo "no $program: build the simulator first" >&2; exit 2; }

work="$(mktemp -d)"
socket="talvern-cpu-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

t() { tmux -L "$socket" "$@"; }
printf 'set -g status off\n' > "$work/tmux.conf"
t -f "$work/tmux.conf" new-session -d -s cpu -x 80 -y 25 -c "$work" env TERM=xterm-256color "$program"
pid="$(t display-message -p -t cpu '#{pane_pid}')"

wait_for() {
    local text="$1" end=$((SECONDS + 10))
    until t capture-pane -p -t cpu | grep -qF -- "$text"; do
        [ "$SECONDS" -lt "$end" ] || { echo "timed out waiting for '$text'" >&2; exit 1; }
        sleep 0.1
    done
}
set_point() {  # KEY PROMPT VALUE
    t send-keys -t cpu "$1"
    wait_for "$2"
    t send-keys -t cpu -l "$3"
    t send-keys -t cpu Enter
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

wait_for "<F1>=Help"
set_point F2 "Control Rod Setting" 14
set_point F3 "Primary Pump Rate" 79
set_point F4 "Secondary Pump Rate" 89
running="$(measure)"
# The rods at 14 keep the core warm without melting it for well over the measured time; say
# so if the control room was left meanwhile (meltdown, outage).
t capture-pane -p -t cpu | grep -qF "<F1>=Help" || echo "warning: the control room was left during the measurement" >&2

t send-keys -t cpu F2
wait_for "Control Rod Setting"
prompt="$(measure)"

echo "running at speed 1: ${running} % of one core"
echo "at the F2 prompt:   ${prompt} % of one core"
