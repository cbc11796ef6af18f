#!/usr/bin/env bash
# Alt with a letter that no control of a dialog stands for types nothing into the box that has the
# keyboard: in each box of Find, Replace and the fast file finder, "abc", Alt+Q and Alt+J leave
# "abc", which Ctrl+A and Ctrl+C copy out of the box. A letter's key without Alt still types it.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'text\r\n' >"$F/doc.txt"
z_start "$F/doc.txt"
z_doc 'doc\.txt' "the document open"

# box_keeps DIALOG-WINDOW WHAT BOX-KEY: the box reached by its Alt key takes "abc", Alt+Q, Alt+J,
# then "d"; it holds "abcd".
box_keeps() {
    clipboard_clear || e2e_fail "$2" "the clipboard emptied" "it could not be taken"
    activate "$1"
    keys "$3" ctrl+a
    typetext abc
    keys alt+q alt+j d ctrl+a ctrl+c
    expect_clipboard abcd "$2: abc, Alt+Q, Alt+J and d typed"
}

keys ctrl+f
dlg=$(expect_window '^Find Text$' "Search > Find")
box_keeps "$dlg" "the Find box" alt+w
keys Escape
expect_no_window '^Find Text$' "Find closed"

activate "$MAINWIN"
keys ctrl+r
dlg=$(expect_window '^Replace Text$' "Search > Replace")
box_keeps "$dlg" "Replace's Find box" alt+w
box_keeps "$dlg" "Replace's Replace box" alt+p
keys Escape
expect_no_window '^Replace Text$' "Replace closed"

activate "$MAINWIN"
keys ctrl+shift+f
ff=$(expect_window '^Fast File Finder$' "File > File Finders > Fast finder")
box_keeps "$ff" "the finder's folder box" alt+d
box_keeps "$ff" "the finder's file name box" alt+f
box_keeps "$ff" "the finder's text box" alt+e
activate "$ff"
keys alt+c
expect_no_window '^Fast File Finder$' "the finder closed"
z_quit
