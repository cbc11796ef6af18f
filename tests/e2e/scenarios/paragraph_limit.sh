#!/usr/bin/env bash
# Typing at the end of a paragraph one character short of the limit (32,767 characters): the first
# letter goes in, the second is refused with the editor's message, and the file saved afterwards
# holds the text with the first letter only. The long paragraph is word-wrapped over many rows.
. "$(dirname "$0")/../lib.sh"
e2e_begin

limit=32767
# Words of five letters and a blank, one character short of the limit, ending in a letter (a
# blank at a line's end would be trimmed when the file is loaded).
long=$(printf 'abcde %.0s' $(seq 5462) | head -c $((limit - 2)))x
[ ${#long} -eq $((limit - 1)) ] || e2e_fail "the test file" "a paragraph of $((limit - 1)) characters" "${#long}"
printf 'first line\r\n%s\r\n' "$long" >"$F/long.txt"

z_start "$F/long.txt"
z_doc 'long\.txt' "the long paragraph's file open"
# From the (empty) last line, Left goes to the end of the long paragraph.
keys ctrl+End Left
typetext "yz"
expect_box_says '^Zorvek Edit[^-]*1\.9\.10$' "typing past the paragraph limit" \
    "Current operation will exceed the maximum paragraph size"
z_alive "the refused letter"
z_save "$F/long.txt" "saving after the refused letter"
expect_bytes "the file after the refused letter" "$F/long.txt" "first line\r\n${long}y\r\n"
z_quit
