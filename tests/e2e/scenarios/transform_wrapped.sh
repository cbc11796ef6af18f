#!/usr/bin/env bash
# Text-menu case transforms and alignments on long word-wrapped paragraphs (word wrap is on by
# default) change exactly what they should: the file is checked byte for byte after each one. Every
# long paragraph and the last short line end in a letter, so a change that stops short of a
# paragraph's last byte shows; the other short lines end in a blank, for the trims.
. "$(dirname "$0")/../lib.sh"
e2e_begin

words="Alpha bravo Charlie delta echo Foxtrot golf hotel India juliett kilo Lima mike november"
{
    for n in 1 2 3; do
        line=""
        for ((i = 0; i < 8; i++)); do line+="$words $n$i. "; done
        printf '%sparagraph %s ends here\r\n' "$line" "$n"
        if [ "$n" -lt 3 ]; then
            printf '  short line %s \r\n' "$n"
        else
            printf '  short line three\r\n'
        fi
    done
} >"$F/wrap.txt"
cp "$F/wrap.txt" "$F/orig.txt"
z_start "$F/wrap.txt"
z_doc 'wrap\.txt' "the document open"

# expect_transform NAME PERL-EXPRESSION: the file is what the expression makes of the file saved
# before (the whole text in $_, lines ending in CR LF; $B is a blank or control character other
# than a line end).
cp "$F/orig.txt" "$F/before.txt"
expect_transform() {
    perl -0777 -pe 'BEGIN { $B = qr/[\x00-\x09\x0b\x0c\x0e-\x20]/ } '"$2" "$F/before.txt" >"$F/expect.txt"
    expect_same_file "file after $1" "$F/expect.txt" "$F/wrap.txt"
    cp "$F/wrap.txt" "$F/before.txt"
}
# transform NAME KEYS...: the keys, then the file saved. None of these commands asks anything, and
# the program takes the keys in order: the save comes after the transform.
transform() {
    local name=$1
    shift
    keys "$@"
    z_save "$F/wrap.txt" "saving after $name"
}

transform "Upper case" ctrl+a alt+u
expect_transform "Select all, Upper case" 'tr/a-z/A-Z/'
# Switch case turns it all into lower case.
transform "Switch case" ctrl+a alt+q
expect_transform "Select all, Switch case" 'tr/A-Z/a-z/'
transform "Lower case" ctrl+a alt+u ctrl+a alt+l
expect_transform "Select all, Upper case, Lower case" 'tr/A-Z/a-z/'
# A capital at the start and after every blank; none after a line end.
transform "Capital case" ctrl+a alt+g
expect_transform "Select all, Capital case" 'tr/A-Z/a-z/; s/(\A| )([a-z])/$1\u$2/g'

# Flush right puts each trimmed line's end at the wrap column W; a line as long as W or longer
# stays trimmed only. W is the window's, so it is read from where the first short line ends.
transform "Flush right" ctrl+a ctrl+q
lead=$(sed -n 2p "$F/wrap.txt" | sed 's/[^ ].*//' | tr -d '\n' | wc -c)
wrap=$((lead + 12))
e2e_log "wrap column $wrap"
[ "$wrap" -gt 40 ] && [ "$wrap" -lt 600 ] || e2e_fail "Flush right" "the short line's end at a wrap column between 40 and 600" "$wrap"
export WRAP=$wrap
expect_transform "Select all, Flush right" \
    's{^$B*(.*?)$B*(?=\r$)}{" " x ($ENV{WRAP} - length($1)) . $1}mge'
# Centre: (W minus the length) div 2 blanks in front of each trimmed line.
transform "Center" ctrl+a ctrl+b
expect_transform "Select all, Center" \
    's{^$B*(.*?)$B*(?=\r$)}{" " x int(($ENV{WRAP} - length($1)) / 2) . $1}mge'
transform "Flush left" ctrl+a ctrl+j
expect_transform "Select all, Flush left" 's/^$B+//mg'

# Upper case on a part: the last short line, selected from its start to its end.
keys ctrl+End Up Home shift+End
transform "Upper case on a part" alt+u
expect_transform "Upper case of the last short line" 's/Short Line Three/SHORT LINE THREE/'
z_quit
