#!/usr/bin/env bash
# Search > Find selects the first match; F3 selects the next ones; typing replaces each selection.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'one needle here\r\nno match\r\ntwo needle there\r\nthree needle last\r\n' >"$F/find.txt"
z_start "$F/find.txt"
z_doc 'find\.txt' "the document open"

keys ctrl+Home ctrl+f
dlg=$(expect_window '^Find Text$' "Search > Find")
activate "$dlg"
keys ctrl+a
typetext "needle"
keys Return
# The dialog stays open; close it and type over the match.
activate "$dlg"
keys Escape
expect_no_window '^Find Text$' "the Find dialog closed with Escape"
activate "$MAINWIN"
z_type_over_matches 3 10
z_save "$F/find.txt"
expect_eq "file after Find, F3, F3" \
    "$(printf 'one PIN1 here\r\nno match\r\ntwo PIN2 there\r\nthree PIN3 last\r\n' | od -An -c)" "$(od -An -c "$F/find.txt")"
z_quit
