#!/usr/bin/env bash
# Ctrl+F4 closes the document in front as File > Close (Ctrl+L) does, the save question included:
# "X", Ctrl+F4 and "n" typed at once close the changed document without saving it ("n" answers the
# question and lands nowhere), and the document behind stays. Once with the document windows
# maximized, once in the upper pane of a split window. The keys typed next reach the document
# behind, which is saved and checked byte for byte.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'behind\r\n' >"$F/behind.txt"
printf 'front\r\n' >"$F/front.txt"
z_start "$F/behind.txt"
z_doc 'behind\.txt' "the first document open"

# closed_unsaved WHAT: "X", Ctrl+F4, "n" at once in front.txt, which then is gone, unchanged.
closed_unsaved() {
    keys X ctrl+F4 n
    wait_caption "$MAINWIN" ' - \[.*behind\.txt' "the document behind in front after Ctrl+F4 ($1)"
    expect_no_window '^Information$' "the save question answered by \"n\" ($1)"
    expect_bytes "front.txt after Ctrl+F4 and No ($1)" "$F/front.txt" 'front\r\n'
}

z_open "$F/front.txt"
wait_caption "$MAINWIN" ' - \[.*front\.txt' "front.txt in front, maximized"
keys ctrl+End
closed_unsaved "maximized"

z_open "$F/front.txt"
wait_caption "$MAINWIN" ' - \[.*front\.txt' "front.txt in front again"
keys alt+z # Window > Split
geometry "$MAINWIN"
click_at "$MAINWIN" 300 150 # the upper pane
keys ctrl+End
closed_unsaved "split"

keys ctrl+Home
typetext Z
z_save "$F/behind.txt" "Ctrl+S in the document behind"
expect_bytes "behind.txt after the keys" "$F/behind.txt" 'Zbehind\r\n'
z_quit
