#!/usr/bin/env bash
# The fast file finder lists every file that holds the text, the last of the folder too; a double
# click on a row that is not the first opens that row's file.
. "$(dirname "$0")/../lib.sh"
e2e_begin

mkdir -p "$F/find"
printf 'the first one with the marker\r\n' >"$F/find/a_hit.txt"
printf 'nothing here\r\n' >"$F/find/b_miss.txt"
printf 'the marker again\r\n' >"$F/find/c_hit.txt"
printf 'the last one with the marker\r\n' >"$F/find/d_hit.txt"
z_start
keys ctrl+shift+f
ff=$(expect_window '^Fast File Finder$' "File > File Finders > Fast finder")
activate "$ff"
keys alt+d ctrl+a
typetext "$F/find"
keys alt+f ctrl+a
typetext "*.txt"
keys alt+e ctrl+a
typetext "marker"
# "Begin Search" and the result list, at their places in the window (540 by 407).
click_at "$ff" 60 398
# list_rows: the middle of every row of text the result list shows (its part from x 40 to 280,
# y 140 to 290, above its scroll bar), one a line, read off the window's picture: a row is a band
# of dark pixels at least 5 high (a frame's line is not).
list_rows() {
    import -display "$DISPLAY" -window "$ff" png:- 2>/dev/null |
        convert png:- -crop 240x150+40+140 +repage -colorspace Gray -scale 1x150! -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,\([0-9]*\): (\([0-9.]*\).*/\1 \2/p' |
        awk '{ dark = $2 < 235 } dark && !inrow { start = $1; inrow = 1 } !dark && inrow { if ($1 - start >= 5) print 140 + int((start + $1) / 2); inrow = 0 }'
}
three_rows() { [ "$(list_rows | wc -l)" -ge 3 ]; }
wait_until "$E2E_TIMEOUT" three_rows || { e2e_shot list; e2e_fail "the search" "three rows listed" "$(list_rows | wc -l)"; }
rows=$(list_rows)
expect_eq "rows listed (the file without the marker left out)" 3 "$(wc -l <<<"$rows")"
dclick_at "$ff" 100 "$(sed -n 3p <<<"$rows")"
# The finder stands centred over the main window: close it to reach the document.
activate "$ff"
keys alt+c
expect_no_window '^Fast File Finder$' "the finder closed"
z_maximize
z_doc 'd_hit\.txt \[DOS\]' "the file of the double-clicked third row open"
keys ctrl+End
typetext "opened"
z_save "$F/find/d_hit.txt" "saving the opened file"
expect_eq "the opened file" "$(printf 'the last one with the marker\r\nopened\r\n' | od -An -c)" "$(od -An -c "$F/find/d_hit.txt")"
z_quit
