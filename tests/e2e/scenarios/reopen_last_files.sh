#!/usr/bin/env bash
# The files open at exit are open again at the next start: an edit typed into each after the
# restart and File > Save all reaches both files.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'one\r\n' >"$F/one.txt"
printf 'two\n' >"$F/two.txt"
z_start "$F/one.txt"
# Tools > Configuration, page "File": "Reload last open files" (off by default), OK.
keys alt+o i
dlg=$(expect_window '^Configuration$' "Tools > Configuration")
activate "$dlg"
keys alt+f alt+l Return
expect_no_window '^Configuration$' "the configuration dialog closed by OK"
z_open "$F/two.txt"
z_quit

z_start
# Walk the document windows with Ctrl+Tab and type a mark into each of them.
for ((i = 0; i < 2; i++)); do
    keys ctrl+End
    typetext "again"
    keys ctrl+Tab
done
activate "$MAINWIN"
stamp1=$(file_stamp "$F/one.txt")
stamp2=$(file_stamp "$F/two.txt")
keys ctrl+shift+s
wait_until "$E2E_TIMEOUT" file_newer_than "$F/one.txt" "$stamp1" || e2e_fail "one.txt after the restart" "it open and saved by Save all" "it was not written"
wait_until "$E2E_TIMEOUT" file_newer_than "$F/two.txt" "$stamp2" || e2e_fail "two.txt after the restart" "it open and saved by Save all" "it was not written"
wait_file_settled "$F/one.txt"
wait_file_settled "$F/two.txt"
expect_eq "one.txt" "$(printf 'one\r\nagain\r\n' | od -An -c)" "$(od -An -c "$F/one.txt")"
expect_eq "two.txt" "$(printf 'two\nagain\n' | od -An -c)" "$(od -An -c "$F/two.txt")"
z_quit
