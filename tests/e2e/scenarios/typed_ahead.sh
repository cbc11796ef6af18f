#!/usr/bin/env bash
# Keys typed ahead, faster than the program takes them, each do what they say: File > New, a line
# and Ctrl+S given in one go save the new document under the name typed into the Save dialog.
# (Save is enabled by the typing, and Ctrl+S comes before the program has caught up with it.)
. "$(dirname "$0")/../lib.sh"
e2e_begin

z_start
activate "$MAINWIN"
e2e_step "keys ctrl+n, type, ctrl+s in one go"
# (xdotool's type takes every word after it as text: Ctrl+S is a call of its own.)
xdotool key ctrl+n type --delay 0 "typed ahead"
xdotool key ctrl+s
file_dialog '^Save noname1 As$' "$F/ahead.txt" "File > New, a line and Save typed ahead"
wait_file "$F/ahead.txt" "the new document saved"
wait_file_settled "$F/ahead.txt"
expect_bytes "the document typed ahead" "$F/ahead.txt" 'typed ahead\r\n'
z_quit
