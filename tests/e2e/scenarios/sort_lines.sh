#!/usr/bin/env bash
# Text > Sort lines through the menu and its dialog, with real keys, on tens of thousands of lines
# of which many are equal without case: without case the lines equal so keep the order they had (in
# either direction), with case they go by their bytes. The file is checked byte for byte after each
# sort against a stable sort of the original lines.
#
# So many lines are cut into parts by lines sampled from them and the parts sorted on several
# threads (one per 16,384 lines, when the machine has the cores); lines equal to a sampled one make
# a part of their own that needs no sort, the others are sorted within their part. The text has
# both: five words repeated thousands of times (each equal to a sampled line at every number of
# cores), and thousands of words with a number, each a handful of times in different cases, which
# nearly all lie between the sampled lines: there the order equal lines keep is the sort's own.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# 50,000 lines (under 1 MB: the file opens at once, not in the background): every other line one of
# five words, else one of the words with a number of four digits, 7,500 such lines in all, each some
# three times; each line spelled with its letters' case from the bits of its own counter, mixed. The
# file ends in a line end (the empty paragraph behind it is left out of the sort).
perl -e '
    my @words = ("kumquats", "apple pie with cream", "zebra crossing", "fig", "mango tree in bloom");
    my (%count, @lines);
    my $pick = 12345;
    for my $i (0 .. 49999) {
        $pick = ($pick * 1103515245 + 12345) % 2147483648;
        my $w = $words[($pick >> 16) % 5];
        $w .= sprintf(" %04d", ($pick >> 4) % 1500) if $i % 2;
        my $n = $count{$w}++;
        my @c = split //, $w;
        for my $b (0 .. $#c) { $c[$b] = uc $c[$b] if ($n >> $b) & 1 }
        push @lines, join("", @c);
    }
    print join("\r\n", @lines), "\r\n";
' >"$F/lines.txt"
cp "$F/lines.txt" "$F/orig.txt"

# expected ORDER(asc|desc) CASE(0|1): the original lines sorted, lines equal under the case rule
# in the order they came in.
expected() {
    perl -e '
        my ($order, $case) = @ARGV;
        local $/;
        my @lines = split /\r\n/, <STDIN>;
        my @i = sort {
            my ($x, $y) = $case ? ($lines[$a], $lines[$b]) : (uc $lines[$a], uc $lines[$b]);
            ($order eq "asc" ? $x cmp $y : $y cmp $x) || $a <=> $b
        } 0 .. $#lines;
        print join("\r\n", @lines[@i]), "\r\n";
    ' "$1" "$2" <"$F/orig.txt" >"$F/expect.txt"
}

z_start "$F/lines.txt"
z_doc 'lines\.txt' "the document open"

# sort_lines NAME KEYS...: Select all, Text > Sort lines, the keys in its dialog, then the file
# saved.
sort_lines() {
    local name=$1 dlg
    shift
    activate "$MAINWIN"
    keys ctrl+a alt+t l
    dlg=$(expect_window '^Sort Lines$' "Text > Sort lines ($name)")
    activate "$dlg"
    keys "$@"
    expect_no_window '^Sort Lines$' "the Sort Lines dialog closed by $name"
    z_save "$F/lines.txt" "saving after $name"
}

# Ascending is the dialog's default button.
sort_lines "Ascending" Return
expected asc 0
expect_same_file "lines sorted ascending without case" "$F/expect.txt" "$F/lines.txt"

sort_lines "Descending" alt+d
expected desc 0
expect_same_file "lines sorted descending without case" "$F/expect.txt" "$F/lines.txt"

sort_lines "Case sensitive, Ascending" alt+s alt+a
expected asc 1
expect_same_file "lines sorted ascending with case" "$F/expect.txt" "$F/lines.txt"
z_quit
