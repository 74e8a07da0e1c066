#!/usr/bin/env bash
# The run report in a real browser: the logs of a meltdown, a whole run with its outages and
# a run with a training failure (made on the test platform by make_run_logs), and a session
# that backtracked (made from the whole run's log), go through TALVERN.002 --report; headless Chromium opens each page from disk, its DOM has the six
# charts and one table row per event the program counted, a screenshot is taken (kept in
# BUILD_DIR/report-screenshots), and the page asks for nothing over the network: it names
# no outside resource, and with every host name made unresolvable Chromium's request log
# shows no request of the page (a control page with an outside image shows that the log
# would).
# Usage: test_report_in_chromium.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: test_report_in_chromium.sh BUILD_DIR}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

browser="$(command -v chromium || true)"
[[ -n "$browser" ]] || fail "chromium is not installed (scripts/install-deps.sh installs it)"
[[ -x "$build/TALVERN.002" && -x "$build/make_run_logs" ]] || fail "TALVERN.002 and make_run_logs have not been built"
shots="$build/report-screenshots"
mkdir -p "$shots"

# Chromium's own services (sign-in, the component updater, the network clock) call out
# whatever the flags; these are the only requests allowed, and none of them is the page's.
browser_services='^https?://(accounts\.google\.com/ListAccounts|update\.googleapis\.com/service/update2/|clients2\.google\.com/time/)'

# chromium ARG... with a profile of its own, quiet, without the sandbox only for root.
run_chromium() {
    local profile
    profile="$(mktemp -d "$tmp/profile.XXXXXX")"
    local flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
        --disable-component-update --disable-sync --user-data-dir="$profile")
    [[ "$(id -u)" -ne 0 ]] || flags+=(--no-sandbox)
    timeout 120 "$browser" "${flags[@]}" "$@"
}

# The URLs the browser asked its network stack for while showing PAGE (a path).
requested_urls() {
    run_chromium --host-resolver-rules="MAP * ~NOTFOUND" --enable-logging=stderr --v=1 --dump-dom "file://$1" \
        2>&1 >/dev/null | sed -n 's/.*NotifyBeforeURLRequest: \([^ ]*\).*/\1/p'
}

"$build/make_run_logs" "$tmp" || fail "the run logs could not be made"
# A session that backtracked: the whole run's first 60 lines, then the clock back to the
# midnight of day 2 with the instructor's mark, and the run again from there.
python3 - "$tmp/whole.csv" "$tmp/backtrack.csv" <<'PY' || fail "the backtracked log could not be made"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
header, lines = rows[0], rows[1:61]
day, hour, events = header.index("day"), header.index("hour"), header.index("events")
again = [r[:] for r in lines if (int(r[day]), int(r[hour])) > (2, 0)]
again[0][events] = "instructor: BACKTRACK to day 2 hour 0"
with open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
    csv.writer(out, lineterminator="\n").writerows([header] + lines + again)
PY
for run in meltdown whole failure backtrack; do
    said="$("$build/TALVERN.002" --report "$tmp/$run.csv" "$tmp/$run.html")" || fail "$run: --report failed"
    events="$(sed -n 's/.* written: [0-9]* passes, \([0-9]*\) events$/\1/p' <<<"$said")"
    [[ -n "$events" && "$events" -gt 0 ]] || fail "$run: unexpected answer '$said'"

    # Nothing outside the page: no address at all, no external stylesheet, script or image.
    if grep -qiE 'https?:|(src|href)[[:space:]]*=|url\(|@import|<script|<link|<img' "$tmp/$run.html"; then
        fail "$run: the page names an outside resource"
    fi

    dom="$(run_chromium --dump-dom "file://$tmp/$run.html" 2>/dev/null)"
    charts="$(grep -o '<svg class="chart"' <<<"$dom" | wc -l)"
    [[ "$charts" -eq 6 ]] || fail "$run: $charts charts in the browser's page, expected 6"
    rows="$(grep -o '<tr class="[a-z]*">' <<<"$dom" | wc -l)"
    [[ "$rows" -eq "$events" ]] || fail "$run: $rows event rows in the browser's page, expected $events"
    grep -qF '</tbody></table>' <<<"$dom" || fail "$run: the event table does not end in the browser's page"
    if [[ "$run" == backtrack ]]; then
        grep -qF '<table class="abandoned"><caption>' <<<"$dom" || fail "backtrack: no table of the abandoned hours"
        grep -qF 'backtracked to day 2 hour 0' <<<"$dom" || fail "backtrack: the mark is not shown"
    fi

    run_chromium --screenshot="$shots/$run.png" --window-size=1200,2000 "file://$tmp/$run.html" >/dev/null 2>&1 ||
        fail "$run: no screenshot"
    [[ "$(stat -c %s "$shots/$run.png")" -gt 20000 ]] || fail "$run: the screenshot is empty"

    outside="$(requested_urls "$tmp/$run.html" | grep -vE "$browser_services" || true)"
    [[ -z "$outside" ]] || fail "$run: the browser asked for $outside"
done

# An exercise's criteria: their table at the top of the page, each limit's band on the chart
# of its column, and each task's cue and action marked on every chart.
cat > "$tmp/graded.toml" <<'TOML'
pass_mark = 50

[[criterion]]
id = "core-cool"
title = "Core between 40 and 600 degrees"
kind = "limit"
parameter = "core_temp"
min = 40
max = 600

[[criterion]]
id = "rods"
title = "Rods set at the start"
kind = "task"
cue = "core_temp >= 0"
action = "rods_pct >= 0"
within_hours = 1

[[criterion]]
id = "no-meltdown"
title = "No meltdown"
kind = "never"
ending = "meltdown"
TOML
"$build/TALVERN.002" --report "$tmp/whole.csv" "$tmp/graded.html" --scenario "$tmp/graded.toml" >/dev/null ||
    fail "graded: --report failed"
dom="$(run_chromium --dump-dom "file://$tmp/graded.html" 2>/dev/null)"
grep -qF '<table id="criteria-table">' <<<"$dom" || fail "graded: no criteria table in the browser's page"
criteria_rows="$(grep -o '<tr><td>[^<]* ([a-z-]*)</td>' <<<"$dom" | wc -l)"
[[ "$criteria_rows" -eq 3 ]] || fail "graded: $criteria_rows criteria rows, expected 3"
table_at="$(grep -bo 'id="criteria-table"' <<<"$dom" | head -1 | cut -d: -f1)"
chart_at="$(grep -bo '<svg class="chart"' <<<"$dom" | head -1 | cut -d: -f1)"
[[ -n "$table_at" && -n "$chart_at" && "$table_at" -lt "$chart_at" ]] || fail "graded: the criteria table is not above the charts"
grep -qE 'Total <b>[0-9.]+</b> of 100, pass mark <b>50.0</b>: <b class="verdict-word">(NOT )?PASSED</b>' <<<"$dom" ||
    fail "graded: no total against the pass mark"
band="$(grep -o '<line class="level criterion"' <<<"$dom" | wc -l)"
[[ "$band" -eq 2 ]] || fail "graded: $band edges of the limit's band drawn, expected 2 (on the temperatures)"
grep -qF '>core-cool: at most 600</text>' <<<"$dom" || fail "graded: the band's edge is not named"
marks="$(grep -o '<line class="task-mark"' <<<"$dom" | wc -l)"
[[ "$marks" -eq 12 ]] || fail "graded: $marks task marks, expected the cue and the action on each of 6 charts"
grep -qF '>rods cue</text>' <<<"$dom" && grep -qF '>rods done</text>' <<<"$dom" ||
    fail "graded: the task's marks are not named"
run_chromium --screenshot="$shots/graded.png" --window-size=1200,2000 "file://$tmp/graded.html" >/dev/null 2>&1 ||
    fail "graded: no screenshot"

# A trainee's name with a right-to-left override and an isolate: in the browser's page the
# name reads as typed, each control a replacement character, and the page is left to right.
"$build/TALVERN.002" --report "$tmp/whole.csv" "$tmp/bidi.html" --trainee $'Ann\u202Egnitset\u2067x' >/dev/null ||
    fail "bidi: --report failed"
dom="$(run_chromium --dump-dom "file://$tmp/bidi.html" 2>/dev/null)"
grep -qF '<html lang="en" dir="ltr">' <<<"$dom" || fail "bidi: the page's direction is not fixed"
grep -qF "Trainee <b>Ann"$'\uFFFD'"gnitset"$'\uFFFD'"x</b>" <<<"$dom" || fail "bidi: the name is not shown as typed"
if grep -qF $'\u202E' <<<"$dom" || grep -qF $'\u2067' <<<"$dom"; then fail "bidi: a direction control reached the page"; fi

# The class page from a small records file: the roster, a chart a trainee, no script.
"$build/make_class_records" "$tmp/class.db" || fail "class: cannot make the records"
"$build/TALVERN.002" --class-report "$tmp/class.html" "Night 3" --records "$tmp/class.db" >/dev/null ||
    fail "class: --class-report failed"
if grep -qiE '<script|<link|<img|url\(|@import' "$tmp/class.html"; then fail "class: the page loads or runs something"; fi
dom="$(run_chromium --dump-dom "file://$tmp/class.html" 2>/dev/null)"
grep -qF '<html lang="en" dir="ltr">' <<<"$dom" || fail "class: the page's direction is not fixed"
grep -qF '<tr><td>Ada</td><td>2</td><td>80.0</td><td class="passed">yes</td></tr>' <<<"$dom" ||
    fail "class: no roster row for Ada"
charts="$(grep -o '<svg class="grades"' <<<"$dom" | wc -l)"
[[ "$charts" -eq 2 ]] || fail "class: $charts charts, expected one for each of 2 trainees"
grep -qF '<a href="./ada%202.html">' <<<"$dom" || fail "class: no link to the session's report"

# The control: a page with an outside image is seen asking for it.
printf '<!DOCTYPE html><img src="http://report-probe.invalid/x.png">\n' >"$tmp/probe.html"
requested_urls "$tmp/probe.html" | grep -qF "http://report-probe.invalid/x.png" ||
    fail "the browser's request log does not show a page's requests"

echo "PASS: the run report in Chromium (screenshots in $shots)"
