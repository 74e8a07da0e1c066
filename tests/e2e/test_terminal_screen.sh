#!/usr/bin/env bash
# The terminal backend's presenter: code page 437 graphics as Unicode, DOS colours by the
# terminal's colour depth, the last cell written without scrolling, the hidden and shown
# cursor, and the size notice with the redraw after a resize.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
probe="$E2E_BUILD/platform_probe"

check_graphics() {
    e2e_assert_row 1 '^PROBE READY'
    e2e_assert_row 3 '^╔════╗$'
    e2e_assert_row 4 '^║░▒▓█║   ┌─┬─┐│└─┴─┘$'
    e2e_assert_row 5 '^╚════╝$'
    e2e_assert_row 7 '^▄▀≡°∙·→←☺⌂ßé\|$'
    # Row 25 column 80 was written last of all and row 1 is still on top: no scroll.
    e2e_assert_row 25 '^ {76}LAST$'
}

# TERM, the colour escapes tmux reports for brown "BROWN" and yellow on blue "YELLOWONBLUE".
while read -r term brown yellow_on_blue; do
    e2e_start "$E2E_TMP" "$term" "$probe"
    e2e_wait_text "PROBE READY"
    e2e_wait_row 25 'LAST$'
    check_graphics
    e2e_assert_row 2 '^COLOUR 1'
    row8="$(e2e_capture_colour | sed -n 8p)"
    e2e_assert_contains "$row8" "$(printf '%b' "$brown")BROWN" "row 8 under $term"
    e2e_assert_contains "$row8" "$(printf '%b' "$yellow_on_blue")YELLOWONBLUE" "row 8 under $term"
    grep -q $'\e\\[[0-9;]*5[;m][^B]*BLINK' <<<"$row8" || e2e_fail "BLINK does not blink under $term"
    [ "$(e2e_pane '#{cursor_flag}')" = 0 ] || e2e_fail "cursor shown under $term"
    e2e_send q
done <<'TABLE'
xterm-256color \e[38;5;130m \e[38;5;227m\e[48;5;19m
tmux-256color \e[38;5;130m \e[38;5;227m\e[48;5;19m
linux \e[33m \e[1m\e[33m\e[44m
screen \e[33m \e[1m\e[33m\e[44m
TABLE

# No colours: the program is told so, bright is bold and a coloured background is reverse video.
e2e_start "$E2E_TMP" vt100 "$probe"
e2e_wait_text "PROBE READY"
e2e_wait_row 25 'LAST$'
check_graphics
e2e_assert_row 2 '^COLOUR 0'
e2e_assert_contains "$(e2e_capture_colour | sed -n 8p)" $'\e[1;7mYELLOWONBLUE' "row 8 under vt100"
e2e_send q

# The cursor shows where the grid has it when the program asks for it (row 20, column 33).
e2e_start "$E2E_TMP" xterm-256color "$probe" cursor
e2e_wait_text "MODE cursor"
sleep 0.2
[ "$(e2e_pane '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "1 32 19" ] ||
    e2e_fail "cursor is '$(e2e_pane '#{cursor_flag} #{cursor_x} #{cursor_y}')', expected visible at 32 19"
e2e_send q

# Too small: the notice, then after the resize the whole grid.
e2e_start_sized 60 20 "$E2E_TMP" xterm-256color "$probe"
e2e_wait_text "Please make the terminal at least 80 x 25 (now 60 x 20)"
e2e_send x  # typed at the notice: dropped
e2e_resize 80 25
e2e_wait_text "PROBE READY"
e2e_wait_row 25 'LAST$'
check_graphics
e2e_assert_row 10 '^KEY 0: none'

# Larger: the grid stays at the top left and keys still arrive.
e2e_resize 100 30
e2e_wait_row 25 '^ {76}LAST *$'
e2e_assert_row 1 '^PROBE READY'
e2e_assert_row 3 '^╔════╗ *$'
e2e_send F2
e2e_wait_row 10 '^KEY 1: 0 60 *$'
e2e_send q
echo "terminal screen: ok"
