#!/usr/bin/env bash
# When the keyboard's input ends (here: a terminal whose input is /dev/null), both programs
# and the page viewer (showing a file, and waiting for a key after a missing one) end as on
# a hangup instead of spinning in their waits.
set -u
build="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
for program in TALVERN.001 TALVERN.002 "PAGEVIEW.EXE $build/TALVERN.HLP" "PAGEVIEW.EXE MISSING.HLP"; do
  start=$(date +%s)
  timeout 20 script -qec "$build/$program < /dev/null" /dev/null > /dev/null 2>&1
  status=$?
  if [ "$status" -eq 124 ]; then
    echo "FAIL: $program still running 20 s after its input ended"
    exit 1
  fi
  echo "ok: $program ended (status $status) after $(( $(date +%s) - start )) s"
done
