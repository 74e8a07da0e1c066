#!/usr/bin/env bash
# Builds everything and runs every test: the Release build with the unit and end-to-end
# tests, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: test.sh [-j N]. The number of jobs comes from -j N, else from
# CMAKE_BUILD_PARALLEL_LEVEL (the build) and CTEST_PARALLEL_LEVEL (the tests), else every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs_given=""
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || { echo "test.sh: -j needs a number" >&2; exit 2; }; jobs_given="$2"; shift 2 ;;
    -j*) jobs_given="${1#-j}"; shift ;;
    --jobs=*) jobs_given="${1#--jobs=}"; shift ;;
    *) echo "usage: test.sh [-j N]" >&2; exit 2 ;;
  esac
done
whole_number() {
  case "$2" in ''|*[!0-9]*|0*) echo "test.sh: $1 must be a whole number above 0, not '$2'" >&2; exit 2 ;; esac
}
if [ -n "$jobs_given" ]; then
  whole_number "-j" "$jobs_given"
  build_jobs="$jobs_given"
  test_jobs="$jobs_given"
else
  build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
  test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
  whole_number CMAKE_BUILD_PARALLEL_LEVEL "$build_jobs"
  whole_number CTEST_PARALLEL_LEVEL "$test_jobs"
fi
# CI sets TALVERN_WERROR=ON so that a warning fails the build.
werror="${TALVERN_WERROR:-OFF}"
case "$werror" in ON|OFF) ;; *) echo "test.sh: TALVERN_WERROR must be ON or OFF" >&2; exit 2 ;; esac
"$root/scripts/install-deps.sh"

# The tests are switched on here whatever an earlier configure of build/ chose.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=ON -DTALVERN_WERROR="$werror" >/dev/null
cmake --build "$root/build" -j"$build_jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$test_jobs")

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTALVERN_SANITIZE=ON -DTALVERN_TESTS=ON -DTALVERN_BENCHMARKS=OFF -DTALVERN_WERROR="$werror" >/dev/null
cmake --build "$root/build-sanitize" -j"$build_jobs"
(cd "$root/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --no-tests=error -j"$test_jobs" -L unit)
