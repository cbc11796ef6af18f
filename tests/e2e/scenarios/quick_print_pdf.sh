#!/usr/bin/env bash
# File > Quick Print without a printer writes a PDF file that holds every line of the document
# once, in order, over several pages.
. "$(dirname "$0")/../lib.sh"
e2e_begin
command -v pdftotext >/dev/null || e2e_fail "set-up" "pdftotext (poppler-utils)" "nothing"

for ((i = 1; i <= 150; i++)); do printf 'Printed line number %03d of the test\r\n' "$i"; done >"$F/print.txt"
z_start "$F/print.txt"
z_doc 'print\.txt' "the document open"

keys ctrl+p
notice=$(expect_window '^Quick Print Information$' "the quick-print notice")
activate "$notice"
keys Return
dlg=$(expect_window '^Print$' "the print range dialog")
activate "$dlg"
keys Return
file_dialog '^Print to File$' "$F/out.pdf" "the PDF file name dialog"
wait_file "$F/out.pdf" "the PDF file"
expect_no_window '^Print Status$' "the print status window closed" 60
wait_file_settled "$F/out.pdf"

pdftotext -layout "$F/out.pdf" "$F/out.txt" || e2e_fail "the PDF file" "a readable PDF" "pdftotext failed"
grep -o 'Printed line number [0-9]* of the test' "$F/out.txt" >"$F/found.txt"
tr -d '\r' <"$F/print.txt" >"$F/expect.txt"
if ! cmp -s "$F/expect.txt" "$F/found.txt"; then
    e2e_fail "lines in the PDF" "the 150 lines once each, in order" \
        "$(wc -l <"$F/found.txt") lines; first difference: $(diff "$F/expect.txt" "$F/found.txt" | sed -n 2p)"
fi
pages=$(grep -c $'\f' "$F/out.txt")
[ "$pages" -ge 2 ] || e2e_fail "pages in the PDF" "at least 2 pages for 150 lines" "$pages"

z_quit
