#!/usr/bin/env bash
# The installed program: cmake --install into a fresh prefix puts the launcher alone in bin/,
# the two programs and the viewer in lib/talvern/, the texts and the ready exercises in
# share/talvern/ and the manual pages in share/man/man1/; the launcher makes the player's
# working directory under XDG_DATA_HOME (by default ~/.local/share/talvern) with mode 700,
# puts the viewer and the texts there (replacing a planted link, never writing through it),
# and starts the simulator there with its arguments; F1 shows the help from there, and QUIT
# finds the installed evaluation next to the simulator.
# Usage: test_install.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

prefix="$E2E_TMP/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install failed"
for f in lib/talvern/TALVERN.001 lib/talvern/TALVERN.002 lib/talvern/TALVERN.003 lib/talvern/PAGEVIEW.EXE bin/talvern; do
    [[ -x "$prefix/$f" ]] || e2e_fail "$f is not installed as a program"
done
[[ "$(ls "$prefix/bin")" == talvern ]] || e2e_fail "bin/ holds more than the launcher: $(ls "$prefix/bin")"
for page in talvern TALVERN.001 TALVERN.002 TALVERN.003 PAGEVIEW.EXE; do
    man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || e2e_fail "no manual page for $page"
done
for f in "$source_dir"/scenarios/*.toml "$source_dir"/scenarios/*.snap; do
    cmp -s "$f" "$prefix/share/talvern/scenarios/$(basename "$f")" || e2e_fail "$(basename "$f") is not installed"
done
for f in share/talvern/TALVERN.HLP share/talvern/TALVERN.DOC; do
    cmp -s "$prefix/$f" "$E2E_BUILD/$(basename "$f")" || e2e_fail "$f is not the built text"
done

# The default place: ~/.local/share/talvern, made on the first start.
home="$E2E_TMP/home"
mkdir "$home"
e2e_start "$E2E_TMP" xterm-256color env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/talvern" --seed 3
e2e_wait_text "<F1>=Help"
work="$home/.local/share/talvern"
[[ "$(stat -c %a "$work")" == 700 ]] || e2e_fail "the working directory has mode $(stat -c %a "$work")"
for f in PAGEVIEW.EXE TALVERN.HLP TALVERN.DOC TALVERN.DAT; do
    [[ -f "$work/$f" && ! -L "$work/$f" ]] || e2e_fail "$work/$f is missing"
done
[[ "$(tr '\0' ' ' < "/proc/$(e2e_pane '#{pane_pid}')/cmdline")" == "$prefix/lib/talvern/TALVERN.001 --seed 3 " ]] ||
    e2e_fail "the launcher did not become the simulator with its arguments"
e2e_send F1
e2e_wait_row 2 '^TALVERN CONTROL ROOM - HELP'
e2e_send Escape
e2e_wait_text "<F1>=Help"
e2e_send F7
e2e_wait_text "Enter Simulator Command: "
e2e_send_text "QUIT"
e2e_send Enter
e2e_wait_text "Press <ESC> to Return to DOS"
e2e_send Escape
e2e_kill

# XDG_DATA_HOME is taken when it is absolute; a link planted for the viewer is replaced, and
# what it pointed to stays as it was.
data="$E2E_TMP/data"
mkdir -p "$data/talvern"
echo "keep me" > "$E2E_TMP/target"
ln -s "$E2E_TMP/target" "$data/talvern/PAGEVIEW.EXE"
e2e_start "$E2E_TMP" xterm-256color env XDG_DATA_HOME="$data" HOME="$home" "$prefix/bin/talvern"
e2e_wait_text "<F1>=Help"
[[ -f "$data/talvern/PAGEVIEW.EXE" && ! -L "$data/talvern/PAGEVIEW.EXE" ]] || e2e_fail "the planted link stayed"
[[ "$(cat "$E2E_TMP/target")" == "keep me" ]] || e2e_fail "the launcher wrote through the planted link"
[[ "$(stat -c %a "$data/talvern")" == 700 ]] || e2e_fail "the existing working directory kept its mode"
e2e_kill

# A working directory that is not a folder is refused with one line.
out="$(XDG_DATA_HOME="$E2E_TMP/linked-data" HOME="$home" sh -c 'mkdir -p "$XDG_DATA_HOME"; ln -s /tmp "$XDG_DATA_HOME/talvern"; "$0"' "$prefix/bin/talvern" 2>&1 </dev/null)" &&
    e2e_fail "a linked working directory was used"
[[ "$out" == "talvern: $E2E_TMP/linked-data/talvern is not a folder" ]] || e2e_fail "the refusal reads '$out'"

# Installed under ~/.local, as the README says, the texts' folder is the working directory.
own="$E2E_TMP/own"
cmake --install "$E2E_BUILD" --prefix "$own/.local" >/dev/null || e2e_fail "cmake --install into ~/.local failed"
out="$(cd "$E2E_TMP" && env -u XDG_DATA_HOME HOME="$own" "$own/.local/bin/talvern" --headless --days 1 --seed 3 2>&1 </dev/null)" ||
    e2e_fail "the launcher installed under ~/.local did not run: $out"
# A working directory another user owns, or one others may write, is refused with one line;
# one that cannot be made is said so, never with a tool's own message.
shared="$E2E_TMP/shared-data"
mkdir -p "$shared/talvern"
if [[ "$(id -u)" == 0 ]]; then
    chown nobody "$shared/talvern"
    out="$(XDG_DATA_HOME="$shared" HOME="$home" "$prefix/bin/talvern" 2>&1 </dev/null)" &&
        e2e_fail "another user's folder was used"
    [[ "$out" == "talvern: $shared/talvern belongs to another user; not used" ]] || e2e_fail "the refusal reads '$out'"
    chown root "$shared/talvern"
fi
chmod 777 "$shared/talvern"
out="$(XDG_DATA_HOME="$shared" HOME="$home" "$prefix/bin/talvern" 2>&1 </dev/null)" && e2e_fail "a folder anybody may write was used"
[[ "$out" == "talvern: $shared/talvern may be written by other users; not used" ]] || e2e_fail "the refusal reads '$out'"
[[ -z "$(ls -A "$shared/talvern")" ]] || e2e_fail "something was put into the refused folder"
printf 'a file' > "$E2E_TMP/plain"
out="$(XDG_DATA_HOME="$E2E_TMP/plain/data" HOME="$home" "$prefix/bin/talvern" 2>&1 </dev/null)" && e2e_fail "a folder under a file was used"
[[ "$out" == "talvern: cannot make the folder $E2E_TMP/plain/data" ]] || e2e_fail "the refusal reads '$out'"

echo "PASS: install"
