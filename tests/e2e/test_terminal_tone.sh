#!/usr/bin/env bash
# Tones on a machine without a sound card: the program plays its tones (or their silence),
# waits their length and goes on, and no library message ever reaches the screen, nor even a
# standard error that is redirected to a file.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
probe="$E2E_BUILD/platform_probe"
forbidden='alsa|sdl|pulse|jack|pipewire|error|cannot|warning'

e2e_start_shell "$E2E_TMP" xterm-256color
e2e_type_line "$probe tone; echo STATUS-1=\$?"
e2e_wait_text "PROBE READY"
e2e_wait_text "TONE DONE"
e2e_assert_row 1 '^PROBE READY'
if grep -qiE "$forbidden" <<<"$(e2e_capture)"; then e2e_fail "a library message is on the screen"; fi
e2e_send q
e2e_wait_text "STATUS-1=0"
# Nothing appeared afterwards on the shell's screen either (standard error is the terminal).
if grep -v STATUS <<<"$(e2e_capture_all)" | grep -qiE "$forbidden"; then e2e_fail "a library message after the end"; fi

# With standard error on a file the backend leaves it alone; the libraries must stay silent.
e2e_type_line "clear; $probe tone 2>$E2E_TMP/stderr.txt; echo STATUS-2=\$?"
e2e_wait_text "TONE DONE"
e2e_send q
e2e_wait_text "STATUS-2=0"
[ ! -s "$E2E_TMP/stderr.txt" ] || e2e_fail "standard error got: $(head -c 300 "$E2E_TMP/stderr.txt")"
echo "terminal tone: ok"
