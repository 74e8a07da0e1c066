#!/usr/bin/env bash
# The instructor's console beside a trainee, each in a window of 80 x 25, as the manual's
# procedure runs it: the console's mirror of the trainee's screen equals the trainee's pane
# after a capture, the console's FREEZE holds the trainee's clock until its RUN, the trends
# and session pages show, a message reaches the trainee's message line, a loss of coolant
# inserted from the console shows its warning at the trainee's next hour, the console leaves
# with Q while the session goes on, the run log names both actions as the instructor's, the
# class view lists a second trainee's session beside the first, and EXIT leaves no socket
# behind. Then on a terminal of 160 x 50 the console shows its four pages at once.
# Usage: test_console.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_console_folder 755

trainee() { e2e_tmux capture-pane -p -t "$E2E_SESSION:0"; }
mirror() { e2e_tmux capture-pane -p -t "$E2E_SESSION:1"; }
hour_cells() { trainee | sed -n 16p | cut -c41-46 | tr -d ' '; }

e2e_start "$work" xterm-256color "$program" --resume hot.snap --console room.sock --log run.csv
e2e_wait_window 0 "<F1>=Help"
[[ -S "$work/room.sock" ]] || e2e_fail "no socket at $work/room.sock"
[[ "$(stat -c %a "$work/room.sock")" == 600 ]] || e2e_fail "the socket is not mode 600"
e2e_tmux new-window -t "$E2E_SESSION:1" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$console" room.sock
e2e_wait_window 1 "<F1>=Help"

# The mirror equals the pane: the two captures are taken until they agree (the trainee's
# clock runs between the two), and must agree within the time.
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(trainee)" == "$(mirror)" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the mirror differs from the trainee's screen:
$(diff <(trainee) <(mirror))"
    sleep 0.2
done

# FREEZE from the console holds the trainee's clock; RUN lets it go on.
e2e_tmux send-keys -t "$E2E_SESSION:1" f
e2e_wait_window 0 " FROZEN "
frozen_hour="$(hour_cells)"
sleep 3
[[ "$(hour_cells)" == "$frozen_hour" ]] || e2e_fail "the clock went on while frozen: $frozen_hour to $(hour_cells)"
# A key of the trainee's does not end the console's freeze.
e2e_tmux send-keys -t "$E2E_SESSION:0" Space
sleep 1
[[ "$(hour_cells)" == "$frozen_hour" ]] || e2e_fail "the trainee's key ended the console's freeze"
e2e_wait_window 1 " FROZEN "
e2e_tmux send-keys -t "$E2E_SESSION:1" r
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(hour_cells)" != "$frozen_hour" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the clock did not go on after RUN"
    sleep 0.1
done

# The trends page, drawn in braille (the console's locale is UTF-8), and the session page
# with the trainee's day and hour.
e2e_tmux send-keys -t "$E2E_SESSION:1" F2
e2e_wait_window 1 "Trends, last 48 hours"
e2e_wait_window 1 "Rad. mrad/h"
mirror | grep -q $'\u2809' || e2e_fail "the trends page has no braille limit line:
$(mirror)"
e2e_tmux send-keys -t "$E2E_SESSION:1" F3
e2e_wait_window 1 "Day / hour"
# The snapshot was taken at the start of day 31.
mirror | grep -qE "Day / hour +3[1-9] / [0-9]+" || e2e_fail "the session page lacks the trainee's day:
$(mirror)"

# A message to the trainee, typed on the console's session page.
e2e_tmux send-keys -t "$E2E_SESSION:1" m
e2e_wait_window 1 "Message to the trainee"
e2e_tmux send-keys -t "$E2E_SESSION:1" -l "Check the condenser level"
e2e_tmux send-keys -t "$E2E_SESSION:1" Enter
e2e_wait_window 0 "Check the condenser level"

# A loss of coolant inserted from the console acts at the trainee's next hour: its warning
# shows on his message line, and the log's line of its acting is at most an hour after the
# line that took it.
e2e_tmux send-keys -t "$E2E_SESSION:1" e
e2e_wait_window 1 "Event kind"
e2e_tmux send-keys -t "$E2E_SESSION:1" 4
e2e_wait_window 1 "When: day and hour"
e2e_tmux send-keys -t "$E2E_SESSION:1" Enter
e2e_wait_window 1 "Sent: EVENT loss-of-coolant now"
e2e_wait_window 0 "Serious Coolant Leak Detected!"

# The console leaves; the session goes on without it.
e2e_tmux send-keys -t "$E2E_SESSION:1" q
hour="$(hour_cells)"
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(hour_cells)" != "$hour" ]]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the session stopped when the console left"
    sleep 0.1
done
grep -qF "instructor: CONSOLE FREEZE" "$work/run.csv" || e2e_fail "the log lacks the console's freeze"
grep -qF "instructor: CONSOLE MESSAGE Check the condenser level" "$work/run.csv" ||
    e2e_fail "the log lacks the console's message"
grep -qF "instructor: CONSOLE EVENT loss-of-coolant" "$work/run.csv" || e2e_fail "the log lacks the console's event"
hours_of() { grep -F "$1" "$work/run.csv" | head -1 | awk -F, '{ print ($2 - 1) * 24 + $3 }'; }
taken="$(hours_of "instructor: CONSOLE EVENT loss-of-coolant")"
acted="$(hours_of "scenario: loss-of-coolant")"
[[ -n "$taken" && -n "$acted" ]] && (( acted - taken >= 0 && acted - taken <= 1 )) ||
    e2e_fail "the leak taken at hour '$taken' acted at hour '$acted'"

# A second trainee in the same folder; the class view lists both sessions.
e2e_tmux new-window -t "$E2E_SESSION:2" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$program" --resume hot.snap --console second.sock
e2e_wait_window 2 "<F1>=Help"
e2e_tmux new-window -t "$E2E_SESSION:3" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$console" --class .
e2e_wait_window 3 "2 sessions"
listed="$(e2e_tmux capture-pane -p -t "$E2E_SESSION:3" | grep -c "(free)")"
[[ "$listed" == 2 ]] || e2e_fail "the class view does not list two sessions:
$(e2e_tmux capture-pane -p -t "$E2E_SESSION:3")"
e2e_tmux send-keys -t "$E2E_SESSION:3" q

# The first trainee's EXIT takes the socket away with the program.
e2e_tmux select-window -t "$E2E_SESSION:0"
e2e_exit_session "$work/room.sock"

# On a terminal of 160 x 50 the four pages at once: the mirror top left, the trends top
# right, the session bottom left, the keys bottom right.
e2e_start_sized 160 50 "$work" xterm-256color "$program" --resume hot.snap --console room.sock
e2e_wait_window 0 "<F1>=Help"
e2e_tmux new-window -t "$E2E_SESSION:1" -c "$work" env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$console" room.sock
e2e_wait_window 1 "Trends, last 48 hours"
e2e_wait_window 1 "Day / hour"
both="$(mirror)"
sed -n 1p <<<"$both" | cut -c81-160 | grep -qF "Trends, last 48 hours" || e2e_fail "no trends top right:
$both"
sed -n 26p <<<"$both" | cut -c1-80 | grep -qF "Session" || e2e_fail "no session bottom left:
$both"
sed -n 26p <<<"$both" | cut -c81-160 | grep -qF "Keys" || e2e_fail "no keys bottom right:
$both"
sed -n 1,25p <<<"$both" | cut -c1-80 | grep -qF "<F1>=Help" || e2e_fail "no mirror top left:
$both"
e2e_tmux send-keys -t "$E2E_SESSION:1" q
echo "PASS test_console"
