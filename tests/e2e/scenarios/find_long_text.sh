#!/usr/bin/env bash
# Search > Find and F3 in a text long enough that a search scans the texts of many lines as one
# stretch of memory: a match lies inside one line. The search word split across line ends ("nee"
# at a line's end, "dle" at the next one's start) is no match; nor is what a line held behind its
# end before the end was deleted; a match at a line's very start, in its middle and at its end is
# found, each in turn. Typing over each match and saving shows where each one was.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# 40,000 lines (below the size that loads in the background; every search runs over more than
# 16,384 lines). Line 3 ends in the search word, which is deleted before the search.
perl -e '
    my @lines;
    for my $i (1 .. 40000) {
        my $l = "filler line of text";
        $l = "keep this needle" if $i == 3;
        $l = ($i % 2 ? "filler text nee" : "filler text NEE") if $i % 97 == 0;
        $l = ($i % 2 ? "dle filler text" : "DLE filler text") if $i % 97 == 1 && $i > 1;
        $l = "needle at the start" if $i == 9001;
        $l = "the Needle in the middle" if $i == 14000;
        $l = "at the end needle" if $i == 21000;
        push @lines, $l;
    }
    print join("\r\n", @lines), "\r\n";
' >"$F/long.txt"
perl -pe 's/^keep this needle\r/keep this\r/; s/^needle at/PIN1 at/; s/the Needle in/the PIN2 in/; s/at the end needle\r/at the end PIN3\r/' \
    "$F/long.txt" >"$F/expect.txt"

z_start "$F/long.txt"
z_doc 'long\.txt' "the document open"

# Line 3 loses its last word: " needle" selected from behind "keep this" to the line's end and
# deleted at once.
activate "$MAINWIN"
keys ctrl+Home Down Down Home
for ((i = 0; i < 9; i++)); do keys Right; done
keys shift+End Delete

keys ctrl+Home
z_find "needle" 0 0
z_type_over_matches 3 20
z_save "$F/long.txt" "saving after the finds"
expect_same_file "the text after Find, F3, F3 and typing over each match" "$F/expect.txt" "$F/long.txt"
z_quit
