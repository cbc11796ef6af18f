#!/usr/bin/env bash
# Tools > Private clipboard: text copied to a new clip lands in a clip file, and pasting the clip
# puts the text into another document.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'first source line\r\nclip me please\r\nlast source line\r\n' >"$F/source.txt"
printf 'target top\r\n' >"$F/target.txt"
z_start "$F/source.txt"
z_doc 'source\.txt' "the source open"

# Select the second line and copy it to a new clip named "myclip".
keys ctrl+Home Down shift+Down
keys ctrl+shift+c
ask=$(expect_window '^Enter Clip Name$' "Copy to new private clip")
activate "$ask"
typetext "myclip"
keys Return
clip="$CFG/clips/myclip"
wait_file "$clip" "the clip file"
wait_file_settled "$clip"
expect_eq "the clip file" "$(printf 'clip me please\r\n' | od -An -c)" "$(od -An -c "$clip")"
expect_window '^Private Clipboard$' "the private clipboard window" >/dev/null
# Its first showing explains the drag options once.
opts=$(expect_window '^Private Clipboard Drag Options$' "the drag options notice")
activate "$opts"
keys Return
expect_no_window '^Private Clipboard Drag Options$' "the drag options notice closed"

# Paste the selected clip at the end of the other document.
z_open "$F/target.txt"
z_doc 'target\.txt' "the target open"
keys ctrl+End
keys ctrl+shift+v
z_save "$F/target.txt" "saving the target"
expect_eq "the target after pasting the clip" "$(printf 'target top\r\nclip me please\r\n' | od -An -c)" "$(od -An -c "$F/target.txt")"
expect_eq "the source after copying" "$(printf 'first source line\r\nclip me please\r\nlast source line\r\n' | od -An -c)" "$(od -An -c "$F/source.txt")"

z_quit
