#!/usr/bin/env bash
# Keys typed at once after the key that answers a save question reach the window that has the
# keyboard once the question has gone, once each and in order. Round after round a new document
# is changed and closed while the document behind stays: Ctrl+L answered "n" (closed unsaved),
# Ctrl+F4 answered "n", and Ctrl+L answered "y" (saved under the name it was given), each answer
# followed at once by two equal letters and one more, which land in the document behind. Half the
# rounds run beside busy loops. The saved bytes are checked at the end: every letter once, in its
# place; the saved documents hold their text; nothing else was written.
#
# E2E_ANSWER_ROUNDS sets the number of rounds (a long soak: 100).
. "$(dirname "$0")/../lib.sh"
e2e_begin

rounds=${E2E_ANSWER_ROUNDS:-9}
printf 'behind\r\n' >"$F/behind.txt"
mkdir "$F/saved"
z_start "$F/behind.txt"
z_doc 'behind\.txt' "the document behind open"
keys ctrl+Home

# path_keys PATH: the keys that type the path.
path_keys() {
    local i c
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        case $c in
        /) printf 'slash ' ;;
        .) printf 'period ' ;;
        -) printf 'minus ' ;;
        _) printf 'underscore ' ;;
        *) printf '%s ' "$c" ;;
        esac
    done
}
behind_in_front() { caption_matches "$MAINWIN" ' - \[.*behind\.txt'; }

expected=
saved=()
for ((r = 1; r <= rounds; r++)); do
    ((r == rounds / 2 + 1)) && busy_start 6
    e2e_step "round $r"
    case $((r % 3)) in
    1)
        xdotool key --delay 0 ctrl+n X ctrl+l n k k a
        expected+=kka
        ;;
    2)
        xdotool key --delay 0 ctrl+n X ctrl+F4 n m m b
        expected+=mmb
        ;;
    0)
        name="$F/saved/r$r.txt"
        # The new document gets its name first: a question about a document without one opens the
        # save dialog.
        xdotool key --delay 0 ctrl+n X ctrl+s $(path_keys "$name") Return
        wait_file "$name" "round $r: the new document saved under its name"
        wait_file_settled "$name"
        wait_caption "$MAINWIN" " - \\[.*r$r\\.txt" "round $r: the saved document named in the caption"
        xdotool key --delay 0 Y ctrl+l y j j c
        expected+=jjc
        saved+=("$name")
        ;;
    esac
    wait_until "$E2E_TIMEOUT" behind_in_front ||
        e2e_fail "round $r: the question answered by its letter" "the document behind in front" \
            "caption \"$(caption_of "$MAINWIN")\"; windows: $(window_names | tr '\n' '|')"
done
busy_stop
expect_no_window '^Information$' "every question answered"
# A letter typed on its own: the document is changed whatever came before.
typetext E
z_save "$F/behind.txt" "Ctrl+S in the document behind"
expect_bytes "the letters typed after the answers, each once and in order" "$F/behind.txt" "${expected}Ebehind\\r\\n"
for name in "${saved[@]}"; do
    expect_bytes "$(basename "$name") saved by \"y\"" "$name" 'XY\r\n'
done
others=$(find "$F" -type f ! -name behind.txt ! -path "$F/saved/*")
expect_eq "files written beside the documents" "" "$others"
expect_eq "documents saved" "${#saved[@]}" "$(find "$F/saved" -type f | wc -l)"
z_quit
