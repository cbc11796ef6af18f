#!/usr/bin/env bash
# A named pipe on the command line and through File > Open, and /dev/zero through File > Open: each
# is refused with a message box that names it and says what it is, the program goes on and still opens and edits an ordinary file.
# A program that waited on one would never show the message (the scenario's time limit ends it).
. "$(dirname "$0")/../lib.sh"
e2e_begin

mkfifo "$F/pipe.txt"
printf 'an ordinary file\r\n' >"$F/plain.txt"

# refused WHAT PATH KIND: the message box comes and names the file and what it is, OK closes it,
# the editor runs on.
refused() {
    expect_box_says '^Error$' "the refusal of $1" "$2" "is not a regular file (it is $3) and can not be opened."
    stays_away '^File Open$' 1 "no binary question for $1"
    z_alive "$1"
}

# File > Open of a name that is refused: the message box, not the main window, has the keys after it.
open_refused() {
    activate "$MAINWIN"
    keys ctrl+o
    file_dialog '^Open$' "$1" "File > Open of $1"
}

z_launch "$F/pipe.txt"
refused "the pipe on the command line" "$F/pipe.txt" "a named pipe"
open_refused "$F/pipe.txt"
refused "the pipe through File > Open" "$F/pipe.txt" "a named pipe"
open_refused /dev/zero
refused "/dev/zero through File > Open" /dev/zero "a device"

z_open "$F/plain.txt"
z_doc 'plain\.txt \[DOS\]' "an ordinary file opens afterwards"
keys ctrl+Home
typetext ">>"
z_save "$F/plain.txt" "saving the ordinary file"
expect_eq "saved ordinary file" "$(printf '>>an ordinary file\r\n' | od -An -c)" "$(od -An -c "$F/plain.txt")"
z_quit
