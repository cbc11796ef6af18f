#!/usr/bin/env bash
# Each text kind opens, takes an edit and is saved with its own line ends; a binary file opens
# read-only and is never written.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'first dos line\r\nsecond dos line\r\n' >"$F/dos.txt"
printf 'first unix line\nsecond unix line\n' >"$F/unix.txt"
printf 'first mac line\rsecond mac line\r' >"$F/mac.txt"
printf 'header\0\0\0binary words here\0tail\0' >"$F/data.bin"
cp "$F/data.bin" "$F/data.orig"

# Type at the start and after the last line of each, and save it.
edit_and_save() {
    keys ctrl+Home
    typetext ">>"
    keys ctrl+End
    typetext "added"
    z_save "$F/$1" "saving $1"
}
z_start "$F/dos.txt"
z_doc 'dos\.txt \[DOS\]' "dos.txt open as a DOS file"
edit_and_save dos.txt
z_open "$F/unix.txt"
z_doc 'unix\.txt \[UNIX\]' "unix.txt open as a Unix file"
edit_and_save unix.txt
z_open "$F/mac.txt"
z_doc 'mac\.txt \[MAC\]' "mac.txt open as a Mac file"
edit_and_save mac.txt

expect_eq "saved DOS file" "$(printf '>>first dos line\r\nsecond dos line\r\nadded\r\n' | od -An -c)" "$(od -An -c "$F/dos.txt")"
expect_eq "saved Unix file" "$(printf '>>first unix line\nsecond unix line\nadded\n' | od -An -c)" "$(od -An -c "$F/unix.txt")"
expect_eq "saved Mac file" "$(printf '>>first mac line\rsecond mac line\radded\r' | od -An -c)" "$(od -An -c "$F/mac.txt")"

# The binary file: shown read-only, typing changes nothing, saving is refused (File > Save is
# disabled, or says so).
z_open_binary "$F/data.bin"
z_doc 'data\.bin \[BINARY\].*READ-ONLY' "the binary file's caption"
typetext "xyz"
keys ctrl+s
if err=$(wait_window '^Error$' 1); then
    activate "$err"
    keys Return
    expect_no_window '^Error$' "the refusal closed"
fi
expect_same_file "binary file after typing and Ctrl+S" "$F/data.orig" "$F/data.bin"

z_quit
