#!/usr/bin/env bash
# The fast file finder lists the files found; a double click on a row opens that file.
. "$(dirname "$0")/../lib.sh"
e2e_begin

mkdir -p "$F/find"
printf 'the one with the marker\r\n' >"$F/find/hit.txt"
printf 'nothing here\r\n' >"$F/find/miss.txt"
z_start
keys ctrl+shift+f
ff=$(expect_window '^Fast File Finder$' "File > File Finders > Fast finder")
activate "$ff"
sleep 0.3
keys alt+d ctrl+a
typetext "$F/find"
keys alt+f ctrl+a
typetext "*.txt"
keys alt+e ctrl+a
typetext "marker"
# "Begin Search" and the list's first row, at their places in the window (540 by 407).
click_at "$ff" 60 398
sleep 1
e2e_shot list
geometry "$ff"
e2e_log "finder at $WX,$WY size $WW x $WH"
dclick_at "$ff" 100 150
# The finder stands centred over the main window: close it to reach the document.
activate "$ff"
keys alt+c
expect_no_window '^Fast File Finder$' "the finder closed"
z_maximize
z_doc 'hit\.txt \[DOS\]' "the file of the double-clicked row open"
keys ctrl+End
typetext "opened"
z_save "$F/find/hit.txt" "saving the opened file"
expect_eq "the opened file" "$(printf 'the one with the marker\r\nopened\r\n' | od -An -c)" "$(od -An -c "$F/find/hit.txt")"
z_quit
