#!/usr/bin/env bash
# Edit > Undo (Ctrl+Z) takes back one step at a time, whole: a typed word, a Replace all, a case
# transform; Edit > Redo (Ctrl+Shift+Z) brings each back. The file is checked byte for byte after
# every step.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'one two\r\nthree four\r\n' >"$F/u.txt"
z_start "$F/u.txt"
z_doc 'u\.txt' "the document open"

# Two typed words in two places: two steps. The last line gets its line end when saved.
keys ctrl+End
typetext "alpha"
keys ctrl+Home
typetext "beta "
z_save "$F/u.txt" "saving the typed words"
expect_bytes "file after typing" "$F/u.txt" 'beta one two\r\nthree four\r\nalpha\r\n'
keys ctrl+z
z_save "$F/u.txt" "saving after Undo of a typed word"
expect_bytes "file after Undo of the word typed last" "$F/u.txt" 'one two\r\nthree four\r\nalpha\r\n'
keys ctrl+shift+z
z_save "$F/u.txt" "saving after Redo of the typed word"
expect_bytes "file after Redo of the typed word" "$F/u.txt" 'beta one two\r\nthree four\r\nalpha\r\n'

# Replace all is one step, every replacement in it.
keys ctrl+Home
z_replace_all "o" "0" 0 0
z_save "$F/u.txt" "saving after Replace all"
expect_bytes "file after Replace all of o by 0" "$F/u.txt" 'beta 0ne tw0\r\nthree f0ur\r\nalpha\r\n'
keys ctrl+z
z_save "$F/u.txt" "saving after Undo of Replace all"
expect_bytes "file after Undo of Replace all" "$F/u.txt" 'beta one two\r\nthree four\r\nalpha\r\n'
keys ctrl+shift+z
z_save "$F/u.txt" "saving after Redo of Replace all"
expect_bytes "file after Redo of Replace all" "$F/u.txt" 'beta 0ne tw0\r\nthree f0ur\r\nalpha\r\n'

# A transform of the whole text (Select all, Text > Capital case) is one step too. A letter
# after a line end keeps its lower case; one after a blank becomes a capital.
keys ctrl+a alt+g
z_save "$F/u.txt" "saving after Capital case"
expect_bytes "file after Capital case" "$F/u.txt" 'Beta 0ne Tw0\r\nthree F0ur\r\nalpha\r\n'
keys ctrl+z
z_save "$F/u.txt" "saving after Undo of Capital case"
expect_bytes "file after Undo of Capital case" "$F/u.txt" 'beta 0ne tw0\r\nthree f0ur\r\nalpha\r\n'
keys ctrl+shift+z
z_save "$F/u.txt" "saving after Redo of Capital case"
expect_bytes "file after Redo of Capital case" "$F/u.txt" 'Beta 0ne Tw0\r\nthree F0ur\r\nalpha\r\n'

# Back through every step to the text as opened.
keys ctrl+z ctrl+z ctrl+z ctrl+z
keys ctrl+End
typetext "!"
z_save "$F/u.txt" "saving after undoing every step"
expect_bytes "file after undoing every step" "$F/u.txt" 'one two\r\nthree four\r\n!\r\n'
z_quit
