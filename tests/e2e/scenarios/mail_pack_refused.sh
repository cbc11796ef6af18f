#!/usr/bin/env bash
# A pack over a damaged mail folder is refused: the mail reader's settings file names the folder
# (a Windows path into the compatibility layer's drive), one of its messages claims more blocks than
# the message file holds; Tools > Open VRNQwk folders, AutoPack ticked, Close: an "Error" box says
# which message is damaged and that nothing was packed, and every folder file keeps its bytes.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# The Windows folder of a compatibility-layer prefix inside the scenario's folder: "C:\VRN" maps to
# the prefix's drive_c.
export ZORVEK_WINDIR="$W/wine/drive_c/windows"
mkdir -p "$ZORVEK_WINDIR"
printf '[VRNQwk]\r\nVRNDir=C:\\VRN\r\nAutoSaveFolder=Saved\r\nDaysToKeepAutoSavedMessages=0\r\n' >"$ZORVEK_WINDIR/VRNQWK.INI"
mail="$W/wine/drive_c/VRN"
# Blocks: Alpha 0-1, Gone 2-3 (deleted: a pack would drop it), Kept 4-5, whose header says 9.
z_fixture mailfolder "$mail" <<'ITEMS'
folder	1	Inbox
folder	2	Saved
message	1	Alpha	first line\r\nsecond line
message	1	Gone	a deleted message	deleted
message	2	Kept	kept text		9
ITEMS
cp -a "$mail" "$W/mail-before"

z_start
# Tools > Open VRNQwk folders; the viewer's warning comes at its first activation.
keys alt+o f
viewer=$(expect_window '^VRNQwk Folders$' "Tools > Open VRNQwk folders")
warning=$(expect_window '^Warning!$' "the warning before the folder files are used")
activate "$warning"
keys Return
expect_no_window '^Warning!$' "the warning closed with OK"
activate "$viewer"
# The keyboard starts in the folder list; the row of buttons below the lists comes next in the
# Tab order: Add, Edit, Delete, the message list, View, Print, Move, Edit, Delete, Copy, AutoPack.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
# Close (the next control) packs.
keys Tab Tab space
expect_box_says '^Error$' "the pack over the damaged message" \
    "The message at block 4 is damaged: its length is not what the message file holds." \
    "The folders were not packed; the folder files are as they were." \
    "Packing will be skipped this time!"
expect_no_window '^VRNQwk Folders$' "the viewer closed"
for f in Folders.Dat Folders.Ndx Folders.Msg; do
    expect_same_file "the folder file $f after the refused pack" "$W/mail-before/$f" "$mail/$f"
done
expect_eq "the folder's files after the refused pack" "$(ls "$W/mail-before")" "$(ls "$mail")"
z_alive "after the refused pack"
z_quit
