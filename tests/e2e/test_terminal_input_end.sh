#!/usr/bin/env bash
# When the keyboard's input is no terminal (here: /dev/null), both programs and the page
# viewer (given a file, or a missing one) end at once, refusing to start, instead of
# spinning in their waits.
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
