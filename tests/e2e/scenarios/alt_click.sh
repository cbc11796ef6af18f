#!/usr/bin/env bash
# A mouse button pressed while Alt is down ends what Alt began: Alt held, a click in the text and
# Alt let go leave the keys in the text, where Down moves the caret (the menu bar does not take
# them, and no menu opens). The window manager takes clicks with Alt for itself (Alt and a drag
# move a window), so the program sees the press only as the pointer taken away (and the caret
# stays). A plain click past a line's end and "1" there; Alt held, a click at the same place, Alt
# let go, then Down, Home and "2": the "2" starts the next line. Checked after a save.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in $(seq 10 69); do printf 'line%s\r\n' "$n"; done >"$F/alt.txt"
z_start "$F/alt.txt"
z_doc 'alt\.txt' "the document open"
geometry "$MAINWIN"
x=300 y=$((WH / 2))
menus_settled

# The first title (File) as drawn: the left end of the bar, just below the caption.
first_title() { import -display "$DISPLAY" -window "$MAINWIN" -crop 36x16+2+2 +repage ppm:- 2>/dev/null | md5sum; }
PLAIN=$(first_title)

click_at "$MAINWIN" "$x" "$y"
keys 1
e2e_step "alt held, a click, alt let go"
xdotool keydown alt
click_at "$MAINWIN" "$x" "$y"
xdotool keyup alt
keys Down Home 2
z_save "$F/alt.txt" "Ctrl+S after Alt with a click, Down, Home and 2"
expect_eq "the first title after Alt with a click" "$PLAIN" "$(first_title)"
changed=$(tr -d '\r' <"$F/alt.txt" | grep -v '^line[0-9][0-9]$')
[[ "$changed" =~ ^line([0-9][0-9])1$'\n'2line([0-9][0-9])$ ]] && ((BASH_REMATCH[2] == BASH_REMATCH[1] + 1)) ||
    e2e_fail "Down after Alt with a click" "\"1\" at the end of the line clicked, \"2\" at the start of the next" \
        "lines changed: $(tr '\n' '|' <<<"$changed")"
expect_eq "lines in the file" 60 "$(wc -l <"$F/alt.txt")"
z_quit
