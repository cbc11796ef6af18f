#!/usr/bin/env bash
# The toolbar builder closed with Escape leaves the main window working: File > New then opens a
# new document that can be typed into and saved.
. "$(dirname "$0")/../lib.sh"
e2e_begin

z_start
builder=$(z_builder)
z_builder_notice_ok "the builder's notice"
activate "$builder"
keys Escape
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed with Escape"

activate "$MAINWIN"
keys ctrl+n
typetext "made after the builder"
keys ctrl+s
file_dialog '^Save noname1 As$' "$F/new.txt" "File > New, then Save (for the new noname1 window)"
wait_file "$F/new.txt" "the new document saved"
wait_file_settled "$F/new.txt"
expect_eq "the new document's file" "$(printf 'made after the builder\r\n' | od -An -c)" "$(od -An -c "$F/new.txt")"
z_quit
