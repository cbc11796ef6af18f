#!/usr/bin/env bash
# Alt pressed and released alone, and F10, hand the keys to the menu bar, which shows it: its first
# title is drawn highlighted. From there Down opens that title's menu, an access letter opens its
# title's menu, Escape gives the keys back to the text, and a letter that is no access letter gives
# them back and is typed. The caret never moves while the bar has the keys; the letters typed after
# each round land at its end of line, checked byte for byte after a save.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in $(seq 1 6); do printf 'abc%s\r\n' "$n"; done >"$F/bar.txt"
z_start "$F/bar.txt"
z_doc 'bar\.txt' "the document open"
geometry "$MAINWIN"
click_at "$MAINWIN" 300 $((WH - 100))

menus_settled

# The first title (File) as drawn: the left end of the bar, just below the caption.
first_title() { import -display "$DISPLAY" -window "$MAINWIN" -crop 36x16+2+2 +repage ppm:- 2>/dev/null | md5sum; }
PLAIN=$(first_title)
title_highlighted() { [ "$(first_title)" != "$PLAIN" ]; }
title_plain() { [ "$(first_title)" == "$PLAIN" ]; }

# round LINE KEY: the caret to the end of LINE, then KEY (alt or F10) alone: the first title
# highlighted.
round() {
    keys ctrl+Home
    [ "$1" -gt 1 ] && keys $(printf 'Down %.0s' $(seq 2 "$1"))
    keys End
    keys "$2"
    wait_until "$E2E_TIMEOUT" title_highlighted || e2e_fail "$2 alone (line $1)" "the first title highlighted" "it is drawn as before"
}
# opened WHAT KEY: KEY opens a menu of the bar; Escape closes it and gives the keys back.
opened() {
    keys "$2"
    wait_until "$E2E_TIMEOUT" menu_open || e2e_fail "$1" "a menu open" "none"
    keys Escape
    wait_until "$E2E_TIMEOUT" menu_closed || e2e_fail "Escape after $1" "the menu closed" "a menu still open"
}
# given_back WHAT: the title is drawn plain again.
given_back() {
    wait_until "$E2E_TIMEOUT" title_plain || e2e_fail "$1" "the first title drawn plain again" "it stayed highlighted"
}

round 1 alt
e2e_shot alt-highlight
opened "Alt, Down" Down
typetext A
round 2 F10
e2e_shot f10-highlight
opened "F10, Down" Down
typetext B
round 3 alt
opened "Alt, e" e
typetext C
round 4 F10
keys Escape
given_back "F10, Escape"
typetext D
round 5 alt
keys Escape
given_back "Alt, Escape"
typetext E
round 6 F10
keys q
given_back "F10, q"
typetext F
z_save "$F/bar.txt" "Ctrl+S after the keys"
expect_bytes "the file after the keys" "$F/bar.txt" 'abc1A\r\nabc2B\r\nabc3C\r\nabc4D\r\nabc5E\r\nabc6qF\r\n'
z_quit
