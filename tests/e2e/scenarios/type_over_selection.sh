#!/usr/bin/env bash
# Text selected from inside a line to the end of the document is replaced by what is typed.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'keep this|drop this\r\nand this line\r\nand the last one\r\n' >"$F/sel.txt"
z_start "$F/sel.txt"
z_doc 'sel\.txt' "the document open"

keys ctrl+Home
for ((i = 0; i < 10; i++)); do keys Right; done
keys ctrl+shift+End
typetext "typed over"
z_save "$F/sel.txt"
expect_eq "file after typing over the selection" "$(printf 'keep this|typed over\r\n' | od -An -c)" "$(od -An -c "$F/sel.txt")"

z_quit
