#!/usr/bin/env bash
# Builds the simulator in Release in build-play/ (build/ belongs to the tests) and starts it
# in run/, the working directory that keeps TALVERN.DAT (the all-time records) between runs. The text viewer and the help and manual
# texts are put there fresh on every start, so that F1 and DOCS find them. Its arguments go
# to the simulator.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=OFF -DTALVERN_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-play" -j"$(nproc)" >/dev/null
mkdir -p "$root/run"
# install replaces a file or link already there instead of writing through it.
install -m 755 "$root/build-play/PAGEVIEW.EXE" "$root/run/PAGEVIEW.EXE"
install -m 644 "$root/build-play/TALVERN.HLP" "$root/build-play/TALVERN.DOC" "$root/run/"
cd "$root/run"
exec "$root/build-play/TALVERN.001" "$@"
