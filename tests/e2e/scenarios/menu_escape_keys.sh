#!/usr/bin/env bash
# Escape closes a pull-down menu and the next keys act on the text: after Alt+E, Escape; after a
# title's menu opened by a click, Escape; after Alt+E, Right (the next title's menu), Escape. Home,
# Down and the letters typed next reach the document at its caret, none is taken by the menu bar
# (where Down would open the menu again). The file is checked byte for byte after a save.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in $(seq 1 6); do printf 'abc%s\r\n' "$n"; done >"$F/menu.txt"
z_start "$F/menu.txt"
z_doc 'menu\.txt' "the document open"
geometry "$MAINWIN"
click_at "$MAINWIN" 300 $((WH - 100))

menus_settled

# escaped OPEN...: the keys (or a click on the Edit title) that open the menu, then Escape alone.
escaped() {
    if [ "$1" == click ]; then
        # The Edit title, the second of the bar, just below the caption.
        click_at "$MAINWIN" 50 10
    else
        keys "$@"
    fi
    wait_until "$E2E_TIMEOUT" menu_open || e2e_fail "the menu after $*" "a menu open" "none"
    keys Escape
    wait_until "$E2E_TIMEOUT" menu_closed || e2e_fail "Escape after $*" "the menu closed" "a menu still open"
}

keys ctrl+Home Down End
escaped alt+e
keys Home
typetext X # line 2 begins with it
escaped click
keys Down End
typetext Y # line 3 ends with it
escaped alt+e Right
keys Down Home
typetext Z # line 4 begins with it
z_save "$F/menu.txt" "Ctrl+S after the keys"
expect_bytes "the file after the keys" "$F/menu.txt" 'abc1\r\nXabc2\r\nabc3Y\r\nZabc4\r\nabc5\r\nabc6\r\n'
z_quit
