#!/usr/bin/env bash
# A file with a second name (a hard link) is saved in place: after an edit and Ctrl+S both names
# still name one file, which holds the edit, and the file keeps its inode and its two links.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'linked text\r\n' >"$F/first.txt"
ln "$F/first.txt" "$F/second.txt"
inode=$(stat -c %i "$F/first.txt")

z_start "$F/first.txt"
z_doc 'first\.txt' "the linked file open"
keys ctrl+End
typetext "more"
z_save "$F/first.txt" "saving the linked file"
expect_bytes "the file by the name it was opened by" "$F/first.txt" 'linked text\r\nmore\r\n'
expect_bytes "the file by its other name" "$F/second.txt" 'linked text\r\nmore\r\n'
expect_eq "the saved file's inode (rewritten, not replaced)" "$inode" "$(stat -c %i "$F/first.txt")"
expect_eq "the saved file's links" 2 "$(stat -c %h "$F/first.txt")"
z_quit
