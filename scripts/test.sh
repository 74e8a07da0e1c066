#!/usr/bin/env bash
# Builds everything and runs every test: the Release build with the unit and end-to-end
# tests, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
# CI sets TALVERN_WERROR=ON so that a warning fails the build.
werror="${TALVERN_WERROR:-OFF}"
case "$werror" in ON|OFF) ;; *) echo "test.sh: TALVERN_WERROR must be ON or OFF" >&2; exit 2 ;; esac
"$root/scripts/install-deps.sh"

# The tests are switched on here whatever an earlier configure of build/ chose.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=ON -DTALVERN_WERROR="$werror" >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTALVERN_SANITIZE=ON -DTALVERN_TESTS=ON -DTALVERN_BENCHMARKS=OFF -DTALVERN_WERROR="$werror" >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
(cd "$root/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --no-tests=error -j"$jobs" -L unit)
