#!/usr/bin/env bash
# A key held down well past the X server's auto-repeat delay types one character: the test X
# servers do not repeat keys, so that a sending tool that stalls between a press and its release
# on a busy machine cannot double a letter of what a scenario types.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'end\r\n' >"$F/held.txt"
z_start "$F/held.txt"
z_doc 'held\.txt' "the document open"
activate "$MAINWIN"
e2e_step "hold x for 1.5 s"
# The time held is the input itself, not a wait for the editor.
xdotool keydown x sleep 1.5 keyup x
keys y
z_save "$F/held.txt" "Ctrl+S after the key held"
expect_bytes "one x for the key held, then y" "$F/held.txt" 'xyend\r\n'
z_quit
