#!/usr/bin/env bash
# Keys typed into either pane of a split document window stay in that pane: Tab and Shift+Tab
# insert the document's blanks (fixed tabs by default) in the upper pane as in the lower one,
# Enter and a menu key act there, and what is typed next lands at that pane's caret, never at the
# other pane's. The file is checked byte for byte after a save.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in $(seq 1 12); do printf 'abc%s\r\n' "$n"; done >"$F/keys.txt"
z_start "$F/keys.txt"
z_doc 'keys\.txt' "the document open"
sized_to() { geometry "$1"; [ "$WW" -eq "$2" ] && [ "$WH" -eq "$3" ]; }
# Room for two panes of several lines each; the maximized document fills the workspace.
xdotool windowsize "$MAINWIN" 900 800
wait_until "$E2E_TIMEOUT" sized_to "$MAINWIN" 900 800 || e2e_fail "main window size" "900x800" "${WW}x$WH"
keys alt+z # Window > Split

# in_pane PANE LINE KEY: a click into the pane (the upper one is the top half of the workspace,
# below the bars), the caret to the end of the line, then "Q", the key and "Y".
in_pane() {
    local y
    if [ "$1" == upper ]; then y=240; else y=620; fi
    click_at "$MAINWIN" 450 "$y"
    keys ctrl+Home
    local n
    for ((n = 1; n < $2; n++)); do keys Down; done
    keys End
    typetext Q
    keys "$3"
    typetext Y
}

# From the last line up, so that a line an Enter adds moves none still to come.
in_pane lower 11 Tab
in_pane upper 9 shift+Tab
in_pane lower 7 shift+Tab
in_pane upper 5 Return
in_pane upper 4 alt+n # Edit > Insert line after
in_pane upper 3 Tab
z_save "$F/keys.txt" "Ctrl+S after the keys"
expect_bytes "the file after keys in both panes" "$F/keys.txt" \
    'abc1\r\nabc2\r\nabc3Q   Y\r\nabc4Q\r\nY\r\nabc5Q\r\nY\r\nabc6\r\nabc7Q   Y\r\nabc8\r\nabc9Q   Y\r\nabc10\r\nabc11Q  Y\r\nabc12\r\n'
z_quit
