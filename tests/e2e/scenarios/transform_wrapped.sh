#!/usr/bin/env bash
# Text-menu case transforms on long word-wrapped paragraphs (word wrap is on by default) change the
# letters and keep every word, blank and line end.
. "$(dirname "$0")/../lib.sh"
e2e_begin

words="Alpha bravo Charlie delta echo Foxtrot golf hotel India juliett kilo Lima mike november"
{
    for n in 1 2 3; do
        line=""
        for ((i = 0; i < 8; i++)); do line+="$words $n$i. "; done
        printf '%s\r\n' "$line"
        printf 'short line %s\r\n' "$n"
    done
} >"$F/wrap.txt"
cp "$F/wrap.txt" "$F/orig.txt"
z_start "$F/wrap.txt"
z_doc 'wrap\.txt' "the document open"

# Upper case (Alt+U) over everything.
keys ctrl+a alt+u
z_save "$F/wrap.txt" "saving after Upper case"
tr 'a-z' 'A-Z' <"$F/orig.txt" >"$F/upper.txt"
expect_same_file "file after Select all, Upper case" "$F/upper.txt" "$F/wrap.txt"

# Switch case (Alt+Q) turns it all into lower case.
keys ctrl+a alt+q
z_save "$F/wrap.txt" "saving after Switch case"
tr 'A-Z' 'a-z' <"$F/orig.txt" >"$F/lower.txt"
expect_same_file "file after Select all, Switch case" "$F/lower.txt" "$F/wrap.txt"

# Every other line transform of the Text menu, each on the whole text: the words stay, each as
# often as before (letter case aside), and so do the line ends.
words_of() { tr -s ' \r\n\t' '\n\n\n\n' <"$1" | grep -v '^$' | tr 'A-Z' 'a-z' | sort; }
words_of "$F/orig.txt" >"$F/words.expect"
same_words() {
    words_of "$F/wrap.txt" >"$F/words.found"
    cmp -s "$F/words.expect" "$F/words.found" ||
        e2e_fail "the words after $1" "every word of the text, as often as before" \
            "$(diff "$F/words.expect" "$F/words.found" | grep '^[<>]' | head -3 | tr '\n' ' ')"
}
for cmd in "Lower case:alt+l" "Capital case:alt+g" "Center:ctrl+b" "Flush right:ctrl+q" "Flush left:ctrl+j" \
    "Upper case on a part:part"; do
    name=${cmd%%:*}
    if [ "${cmd##*:}" == part ]; then
        # From the first paragraph's second display line into the third paragraph.
        keys ctrl+Home Down shift+Down shift+Down shift+Down shift+Down alt+u
    else
        keys ctrl+a "${cmd##*:}"
    fi
    if warn=$(wait_window '^Warning$' 1); then
        activate "$warn"
        keys Return
        expect_no_window '^Warning$' "the warning of $name answered"
        activate "$MAINWIN"
    fi
    z_save "$F/wrap.txt" "saving after $name"
    same_words "$name"
done

z_quit
