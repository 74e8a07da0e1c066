#!/usr/bin/env bash
# The terminal backend's keyboard under the common TERM values: the keys the programs bind
# arrive as PC keys, whether tmux names them or the raw sequences of other terminals come in;
# keys typed during a wait stay queued, and a flush discards them.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
probe="$E2E_BUILD/platform_probe"

count=0
# press "CODE SCAN" HOW ARG...: HOW is name (tmux key names), hex (raw bytes) or text.
press() {
    local want="$1" how="$2"
    shift 2
    case "$how" in
        name) e2e_send "$@" ;;
        hex) e2e_send_hex "$@" ;;
        text) e2e_send_text "$1" ;;
    esac
    count=$((count + 1))
    e2e_wait_row 10 "^KEY $count: $want *\$" 5
}

for term in xterm-256color screen-256color tmux-256color linux; do
    e2e_start "$E2E_TMP" "$term" "$probe"
    e2e_wait_text "PROBE READY"
    count=0
    while read -r code scan how args; do
        [ -n "$code" ] || continue
        # shellcheck disable=SC2086
        press "$code $scan" "$how" $args
    done <<'TABLE'
0 59 name F1
0 60 name F2
0 63 name F5
0 64 name F6
0 68 name F10
0 72 name Up
0 80 name Down
0 75 name Left
0 77 name Right
0 71 name Home
0 79 name End
27 0 name Escape
13 0 name Enter
8 0 name BSpace
97 0 name a
8 0 name C-h
0 59 hex 1b 5b 5b 41
0 63 hex 1b 5b 5b 45
0 59 hex 1b 5b 31 31 7e
0 63 hex 1b 5b 31 35 7e
0 59 hex 1b 4f 50
0 62 hex 1b 4f 53
0 68 hex 1b 5b 32 31 7e
0 71 hex 1b 5b 48
0 71 hex 1b 4f 48
0 71 hex 1b 5b 31 7e
0 72 hex 1b 5b 41
0 72 hex 1b 4f 41
0 75 hex 1b 5b 44
0 77 hex 1b 4f 43
8 0 hex 7f
8 0 hex 08
13 0 hex 0d
13 0 hex 0a
27 0 hex 1b
130 0 text é
TABLE
    e2e_send q
done

# Keys typed while the program waits for time stay queued, in order.
e2e_start "$E2E_TMP" xterm-256color "$probe" sleep
e2e_wait_text "SLEEPING"
e2e_send a b
e2e_wait_text "AWAKE" 20
# Both are read at once: the second key read is b, and the next one typed is the third.
e2e_wait_row 10 '^KEY 2: 98 0 *$'
e2e_send F3
e2e_wait_row 10 '^KEY 3: 0 61 *$'
e2e_send q

# A flush after the wait discards them: the first key read is the one typed afterwards.
e2e_start "$E2E_TMP" xterm-256color "$probe" flush
e2e_wait_text "SLEEPING"
e2e_send a b
e2e_wait_text "FLUSHED" 20
e2e_send c
e2e_wait_row 10 '^KEY 1: 99 0 *$'
e2e_send q
echo "terminal keys: ok"
