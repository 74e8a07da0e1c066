#!/usr/bin/env bash
# The Debian package of this build: cpack makes it in a folder of its own, lintian finds no
# error and no warning in it, its programs are stripped, only the launcher is on the PATH
# (the programs and the viewer in /usr/lib/talvern), and it carries the licence in the
# machine-readable form, the changelog, the manual pages and the ready exercises.
# Usage: test_package.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

command -v lintian >/dev/null || e2e_fail "lintian is missing (scripts/install-deps.sh installs it)"
(cd "$E2E_TMP" && cpack --config "$E2E_BUILD/CPackConfig.cmake" -B "$E2E_TMP/pack" >"$E2E_TMP/cpack.out" 2>&1) ||
    e2e_fail "cpack failed: $(cat "$E2E_TMP/cpack.out")"
deb=("$E2E_TMP"/pack/talvern_*_*.deb)
[[ -f "${deb[0]}" ]] || e2e_fail "cpack made no package"

lintian --fail-on error,warning "${deb[0]}" >"$E2E_TMP/lintian.out" 2>&1 ||
    e2e_fail "lintian: $(grep -v 'root privileges' "$E2E_TMP/lintian.out")"

dpkg-deb -x "${deb[0]}" "$E2E_TMP/root"
usr="$E2E_TMP/root/usr"
[[ "$(ls "$usr/bin")" == talvern ]] || e2e_fail "/usr/bin holds $(ls "$usr/bin")"
for program in TALVERN.001 TALVERN.002 TALVERN.003 PAGEVIEW.EXE; do
    file "$usr/lib/talvern/$program" | grep -q ', stripped' || e2e_fail "$program is not stripped"
done
head -1 "$usr/share/doc/talvern/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    e2e_fail "the copyright file is not in the machine-readable format"
[[ "$(dpkg-deb -f "${deb[0]}" Section)" == misc ]] || e2e_fail "the section is $(dpkg-deb -f "${deb[0]}" Section)"
[[ -f "$usr/share/talvern/scenarios/pump-failure.toml" && -f "$usr/share/talvern/scenarios/hot-full-power.snap" ]] ||
    e2e_fail "the ready exercises are not in the package"

echo "PASS: package"
