#!/usr/bin/env bash
# A file named by an option means the file where the user typed the command: play.sh and the
# installed launcher both change into the game's working directory, and both first make every
# relative name given to --scenario, --resume, --log, --record, --replay, --save-snapshot,
# --run-file and --console (as `--opt FILE` or `--opt=FILE`) absolute against the folder they
# were started from. A scenario then finds its snapshot beside itself, and the game's own
# files stay in the working directory. play.sh runs in a copy of the scripts whose "build"
# copies the programs of this build folder, so that the test builds nothing.
# Usage: test_paths.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

# The user's folders: an exercise copied into one, the command typed in another.
mkdir -p "$E2E_TMP/course/drills" "$E2E_TMP/course/out"
cp "$source_dir/scenarios/hot-full-power.toml" "$source_dir/scenarios/hot-full-power.snap" "$E2E_TMP/course/drills/"

# check_runs NAME COMMAND...: from course/, a scenario and a log in both forms, a snapshot
# saved and resumed, and nothing of the user's lands in the working directory WORK.
check_runs() {
    local name="$1" work="$2"
    shift 2
    local out
    out="$(cd "$E2E_TMP/course" && "$@" --headless --scenario drills/hot-full-power.toml --log=out/$name-1.csv \
        --run-file "out/$name.cor" 2>&1 </dev/null)" ||
        e2e_fail "$name: the scenario given relative to the user's folder was refused: $out"
    [[ -s "$E2E_TMP/course/out/$name-1.csv" ]] || e2e_fail "$name: --log=FILE did not land where it was typed"
    [[ -s "$E2E_TMP/course/out/$name.cor" ]] || e2e_fail "$name: --run-file FILE did not land where it was typed"
    [[ ! -e "$work/TALVERNS.COR" ]] || e2e_fail "$name: a headless try left a run file in $work"
    out="$(cd "$E2E_TMP/course" && "$@" --headless --seed 4 --days 1 --save-snapshot=out/$name.snap 2>&1 </dev/null)" ||
        e2e_fail "$name: --save-snapshot=FILE failed: $out"
    [[ -s "$E2E_TMP/course/out/$name.snap" ]] || e2e_fail "$name: the snapshot did not land where it was typed"
    out="$(cd "$E2E_TMP/course/out" && "$@" --headless --resume "$name.snap" --log "$name-2.csv" 2>&1 </dev/null)" ||
        e2e_fail "$name: --resume FILE given relative to the user's folder was refused: $out"
    [[ -s "$E2E_TMP/course/out/$name-2.csv" ]] || e2e_fail "$name: --log FILE did not land where it was typed"
    rm -f "$work/TALVERNS.COR"
    if ls "$work" | grep -q '\.csv$\|\.snap$'; then e2e_fail "$name: a file of the user's went to $work"; fi
    # The console's socket too: a folder missing where the user typed it is named there.
    out="$(cd "$E2E_TMP/course" && "$@" --console nowhere/room.sock 2>&1 </dev/null)" &&
        e2e_fail "$name: a socket in a missing folder was taken"
    [[ "$out" == *"$E2E_TMP/course/nowhere"* ]] || e2e_fail "$name: --console FILE was not taken where it was typed: $out"
}

# play.sh, its build standing in for the real one.
root="$E2E_TMP/root"
mkdir -p "$root/scripts"
cp "$source_dir/scripts/play.sh" "$root/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$root/scripts/install-deps.sh"
chmod +x "$root/scripts/install-deps.sh"
cat > "$root/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(stand_in NONE)
foreach(f TALVERN.001 TALVERN.002 PAGEVIEW.EXE TALVERN.HLP TALVERN.DOC)
  configure_file("$E2E_BUILD/\${f}" "\${PROJECT_BINARY_DIR}/\${f}" COPYONLY)
endforeach()
CMAKE
check_runs play "$root/run" "$root/scripts/play.sh"

# The installed launcher.
prefix="$E2E_TMP/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install failed"
check_runs launcher "$E2E_TMP/data/talvern" env XDG_DATA_HOME="$E2E_TMP/data" "$prefix/bin/talvern"

# An installed exercise, as the README runs it, finds its snapshot beside it.
out="$(cd "$E2E_TMP/course" && XDG_DATA_HOME="$E2E_TMP/data" "$prefix/bin/talvern" --headless \
    --scenario "$prefix/share/talvern/scenarios/pump-failure.toml" 2>&1 </dev/null)" ||
    e2e_fail "the installed pump-failure exercise did not run: $out"
[[ "$out" == *"ended by"* ]] || e2e_fail "the installed exercise printed '$out'"

# The console from the launcher stays where it was typed: a relative socket and a class
# folder reach it as typed (here: no session offers one, and the line says so).
for typed in "no.sock" "--class no-folder"; do
    out="$(cd "$E2E_TMP/course" && "$prefix/bin/talvern" --console-attach $typed 2>&1 </dev/null)" &&
        e2e_fail "the console attached to nothing: $out"
    [[ "$out" == TALVERN.003:*"${typed##* }"* && "$out" != *"$E2E_TMP"* ]] ||
        e2e_fail "the console from the launcher was given '$typed' changed: $out"
done

echo "PASS: paths"
