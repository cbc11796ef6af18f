#!/usr/bin/env bash
# A split document window that goes behind another document and comes back gives the keyboard to
# the pane that had it: after Ctrl+Tab and Ctrl+Shift+Tab there and back, after the Window menu's
# list there and back, and after the document in front of it closes. Document windows maximized,
# as the fault showed only then: what is typed after the return lands at the caret of the pane the
# user left, never at the other pane's. The file is saved and checked byte for byte after each
# return, so that a letter typed into the wrong pane is told at the way back that sent it there.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in $(seq 1 12); do printf 'abc%s\r\n' "$n"; done >"$F/keys.txt"
z_start "$F/keys.txt"
z_doc 'keys\.txt' "the document open"
keys ctrl+n
wait_caption "$MAINWIN" ' - \[noname' "a new document in front"
keys ctrl+Tab
wait_caption "$MAINWIN" ' - \[.*keys\.txt' "Ctrl+Tab back to keys.txt"
keys alt+z # Window > Split

# leave_and_return HOW: the other document to the front, then keys.txt again.
leave_and_return() {
    case $1 in
    ctrl+Tab | ctrl+shift+Tab)
        keys "$1"
        wait_caption "$MAINWIN" ' - \[noname' "$1 to the new document"
        keys "$1"
        ;;
    twice:*)
        # There and back in one go, as a user's fingers do it.
        keys "${1#twice:}" "${1#twice:}"
        ;;
    menu)
        # Window menu: the list numbers the documents in the order they were opened.
        keys alt+w 2
        wait_caption "$MAINWIN" ' - \[noname' "the Window menu's second document"
        keys alt+w 1
        ;;
    close)
        # A new document in front of it, closed unchanged.
        keys ctrl+n
        wait_caption "$MAINWIN" ' - \[noname' "another new document in front"
        keys ctrl+l
        ;;
    esac
    wait_caption "$MAINWIN" ' - \[.*keys\.txt' "keys.txt back after $1"
}

# The file's lines as they must be; in_pane adds "QY" to the line it types on.
lines=()
for n in $(seq 1 12); do lines[n]="abc$n"; done

# in_pane PANE LINE HOW: a click into the pane, the caret to the end of the line, "Q", away to the
# other document and back, "Y", Ctrl+S.
in_pane() {
    local y n expected=
    # The main window at its first size: the bars, then the two panes halving the rest.
    geometry "$MAINWIN"
    if [ "$1" == upper ]; then y=150; else y=$((WH - 100)); fi
    click_at "$MAINWIN" 300 "$y"
    keys ctrl+Home
    for ((n = 1; n < $2; n++)); do keys Down; done
    keys End
    typetext Q
    leave_and_return "$3"
    typetext Y
    lines[$2]+=QY
    for n in $(seq 1 12); do expected+="${lines[n]}\\r\\n"; done
    z_save "$F/keys.txt" "Ctrl+S after $3 from the $1 pane"
    expect_bytes "the file after $3 from the $1 pane, line $2" "$F/keys.txt" "$expected"
}

in_pane lower 5 twice:ctrl+Tab
in_pane upper 4 twice:ctrl+Tab
in_pane lower 3 twice:ctrl+shift+Tab
in_pane upper 2 twice:ctrl+shift+Tab
in_pane lower 11 ctrl+Tab
in_pane upper 6 ctrl+shift+Tab
in_pane lower 7 menu
in_pane upper 8 menu
in_pane lower 9 close
in_pane upper 10 close
z_quit
