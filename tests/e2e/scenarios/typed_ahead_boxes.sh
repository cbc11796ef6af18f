#!/usr/bin/env bash
# Keys typed at once after the key that opens a message box or dialog reach that box or dialog, in
# order, however long the window manager takes to give it the keyboard: none is lost, none lands in
# the window behind. Each run of keys goes out with no delay between keys, while busy loops keep
# the processors busy, so that the editor and the window manager fall behind the keys. Only files
# on disk and window captions are waited for.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# burst KEYS...: keys typed at once, by one xdotool call with no delay between them; "text:WORDS"
# stands for the keys that type the words.
burst() {
    e2e_step "burst $*"
    local k list=() i c
    for k in "$@"; do
        case $k in
        text:*)
            k=${k#text:}
            for ((i = 0; i < ${#k}; i++)); do
                c=${k:i:1}
                case $c in
                ' ') list+=(space) ;;
                /) list+=(slash) ;;
                .) list+=(period) ;;
                -) list+=(minus) ;;
                _) list+=(underscore) ;;
                *) list+=("$c") ;;
                esac
            done
            ;;
        *) list+=("$k") ;;
        esac
    done
    xdotool key --delay 0 "${list[@]}"
}
no_document() { ! caption_matches "$MAINWIN" "$1"; }

printf 'one\r\ntwo\r\n' >"$F/box.txt"
for n in 1 2 3 4 5 6 7 8 9; do printf 'line%s\r\n' "$n"; done >"$F/lines.txt"
cp "$F/box.txt" "$W/box.orig"
mkdir -p "$F/a folder deep enough/to make a long name"
z_start "$F/box.txt"
z_doc 'box\.txt' "the document open"
busy_start 6

# The message box: "X" changes the document, Ctrl+L asks whether to save it, "n" answers No.
typetext X
burst ctrl+l n
wait_until "$E2E_TIMEOUT" no_document 'box\.txt' ||
    e2e_fail "Ctrl+L and n typed at once" "the document closed unsaved" "windows: $(window_names | tr '\n' '|')"
expect_no_window '^Information$' "the question answered by the n typed ahead"
expect_same_file "the document closed with No" "$W/box.orig" "$F/box.txt"

# Go to line: "5" and Return into its box; "Q" and Ctrl+S, typed on, reach the document once the
# dialog has closed.
z_open "$F/lines.txt"
z_doc 'lines\.txt' "the second document open"
stamp=$(file_stamp "$F/lines.txt")
burst ctrl+g 5 Return text:Q ctrl+s
wait_file_changed "$F/lines.txt" "$stamp" "Ctrl+G, 5, Return, Q, Ctrl+S typed at once"
wait_file_settled "$F/lines.txt"
expect_no_window '^Go to Line' "the dialog closed by the Return typed ahead"
expect_bytes "the Q typed at line 5" "$F/lines.txt" \
    'line1\r\nline2\r\nline3\r\nline4\r\nQline5\r\nline6\r\nline7\r\nline8\r\nline9\r\n'

# Find: the word into its box and Return; Escape closes it, "Z" replaces the match in the text.
stamp=$(file_stamp "$F/lines.txt")
burst ctrl+Home ctrl+f text:ne7 Return Escape text:Z ctrl+s
wait_file_changed "$F/lines.txt" "$stamp" "Ctrl+F, a word, Return, Escape, Z, Ctrl+S typed at once"
wait_file_settled "$F/lines.txt"
expect_no_window '^Find Text$' "the Find dialog closed by the Escape typed ahead"
expect_bytes "the match replaced by Z, nothing typed behind the dialog" "$F/lines.txt" \
    'line1\r\nline2\r\nline3\r\nline4\r\nQline5\r\nline6\r\nliZ\r\nline8\r\nline9\r\n'

# The save dialog's name box: a long path typed whole, and Return acts on all of it.
name="$F/a folder deep enough/to make a long name/typed ahead into the name box.txt"
burst ctrl+n text:new ctrl+s "text:$name" Return
wait_file "$name" "Ctrl+N, text, Ctrl+S, a path and Return typed at once"
wait_file_settled "$name"
expect_bytes "the new document under the typed name" "$name" 'new\r\n'
others=$(find "$F" -type f ! -name box.txt ! -name lines.txt ! -path "$name")
expect_eq "files saved elsewhere than typed" "" "$others"

busy_stop
z_quit
