#!/usr/bin/env bash
# The file-history converter merges an older version's table into the history the editor keeps:
# zordbconv, started from its folder, turns the configuration's table (in the spelling an old
# system gave it) into lines of the history file beside it, older lines first and lower-cased,
# leaving out the one for a file the editor has its own line of; the table's files go. The editor
# then finds the converted line for the file, whose name has capitals: opening it puts the caret
# where the line says (typed text and a save show where it stands).
. "$(dirname "$0")/../lib.sh"
e2e_begin

mkdir -p "$F/Docs"
printf 'line one\r\nline two\r\nline three\r\nline four\r\n' >"$F/Docs/Notes.TXT"
size=$(stat -c %s "$F/Docs/Notes.TXT")
printf 'mine\r\n' >"$F/Mine.txt"
markers='T,2,4,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0'
unset_markers='F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0'
font='Courier New,clBlack,10,f,'
# The editor's own history: one line, for Mine.txt.
own="$F/Mine.txt	DOS	0	6	(unknown)	01/02/2021 09:30:00 AM	80	F	F	F	$font	8	$unset_markers	1	1"
printf '%s\r\n' "$own" >"$CFG/zorvekfilehistory.ft"
# The older table: the document (caret on line 3, column 5; tabs of 3), and Mine.txt in another
# case, closed later, which gives way to the editor's line.
z_fixture historytable "$CFG/ZorvekFileHistory.db" <<ITEMS
$F/Docs/Notes.TXT	DOS	0	$size	03/07/1998 02:05:09 PM	06/01/2019 10:00:00 AM	80	F	F	F	$font	3	$markers	3	5
$F/MINE.TXT	DOS	0	6	(unknown)	12/31/2022 11:59:58 PM	72	T	F	F	$font	4	$unset_markers	1	1
ITEMS
notes=$F/Docs/Notes.TXT
converted="${notes,,}	DOS	0	$size	03/07/1998 02:05:09 PM	06/01/2019 10:00:00 AM	80	F	F	F	$font	3	$markers	3	5"

# The converter, started from its folder as a user starts it; it ends by itself.
bindir=$(dirname "$E2E_BIN")
rc=0
(cd "$bindir" && timeout -k 5 "$E2E_TIMEOUT" ./zordbconv) >"$W/zordbconv.log" 2>&1 || rc=$?
expect_eq "the converter's exit status (log: $W/zordbconv.log)" 0 "$rc"
printf '%s\r\n%s\r\n' "$converted" "$own" >"$W/merged.expected"
expect_same_file "the merged history file" "$W/merged.expected" "$CFG/zorvekfilehistory.ft"
expect_eq "the configuration folder's files after the conversion" "$(printf 'ZorBar.dat\nzorvekfilehistory.ft')" \
    "$(cd "$CFG" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)"

# The editor finds the converted line for the file that has capitals.
z_start "$notes"
z_doc 'Notes\.TXT' "the document with a converted history line"
typetext "#"
z_save "$notes" "saving the document"
expect_bytes "the document typed into at the caret its converted line gave" "$notes" \
    'line one\r\nline two\r\nline# three\r\nline four\r\n'
z_quit
