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

# A selection that starts and ends inside wrapped paragraphs: Upper case on the first paragraph's
# second display line through the middle of the third paragraph.
keys ctrl+Home Down
keys shift+Down shift+Down shift+Down shift+Down alt+u
z_save "$F/wrap.txt" "saving after Upper case on a part"
for w in $words; do
    n=$(grep -o -i -w "$w" "$F/wrap.txt" | wc -l)
    expect_eq "count of the word $w after the partial transform" 24 "$n"
done
expect_eq "line ends after the partial transform" "6" "$(grep -c $'\r$' "$F/wrap.txt")"
expect_eq "bytes after the partial transform" "$(stat -c %s "$F/orig.txt")" "$(stat -c %s "$F/wrap.txt")"

z_quit
