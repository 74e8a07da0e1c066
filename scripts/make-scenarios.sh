#!/usr/bin/env bash
# Makes the snapshots of the ready exercises in scenarios/ with the simulator's own runs
# without a screen (the automatic controller, as DEMO runs the plant), so that a trainer can
# see how each initial condition came about and make it again:
#   ./scripts/make-scenarios.sh [BUILD_DIR]          writes scenarios/*.snap
#   ./scripts/make-scenarios.sh --check [BUILD_DIR]  makes them in a scratch folder and
#                                                    fails when one differs from scenarios/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
if [[ ${1:-} == --check ]]; then
    check=true
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
simulator=$build/TALVERN.001
[[ -x $simulator ]] || { echo "make-scenarios: no simulator at $simulator (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Seed 7 under the automatic controller: at power from day 2, at 100 % by day 10, low on
# fuel from day 186 (the controller would shut down for refuelling on day 194).
"$simulator" --headless --seed 7 --days 30 --save-snapshot hot-full-power.snap >/dev/null
"$simulator" --headless --seed 7 --days 186 --save-snapshot refuelling-due.snap >/dev/null

# The same run with a loss of coolant on day 30 at 01:00 (scenarios/making/), acting in the
# pass from midnight: by the next midnight the primary loop is 6.5 % damaged and leaking, and
# the controller is shutting the plant down.
mkdir making
cp "$root/scenarios/making/damaged-plant.toml" making/
"$simulator" --headless --scenario making/damaged-plant.toml --days 30 --save-snapshot damaged-plant.snap >/dev/null

status=0
for snap in *.snap; do
    if $check; then
        if ! cmp -s "$snap" "$root/scenarios/$snap"; then
            echo "make-scenarios: scenarios/$snap is not what the headless run makes" >&2
            status=1
        fi
    else
        cp "$snap" "$root/scenarios/$snap"
        echo "scenarios/$snap"
    fi
done
exit $status
