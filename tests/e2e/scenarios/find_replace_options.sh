#!/usr/bin/env bash
# Search > Find and Search > Replace with Match case and Match whole word, and Replace all over
# lines and a long word-wrapped paragraph: each search finds exactly the matches the boxes allow.
# The file is checked byte for byte after every step.
. "$(dirname "$0")/../lib.sh"
e2e_begin

long=""
for ((i = 0; i < 40; i++)); do long+="cat Cat concat "; done
printf 'Cat cat CAT concat cat.\r\n%s\r\ncatalog Cat\r\n' "$long" >"$F/c.txt"
cp "$F/c.txt" "$F/orig.txt"
z_start "$F/c.txt"
z_doc 'c\.txt' "the document open"
# expect_text WHAT FORMAT LONG: the file is the printf format with the long line for its %s.
expect_text() {
    printf "$2" "$3" >"$W/expected.bin"
    expect_same_file "$1" "$W/expected.bin" "$F/c.txt"
}
long_as() { local out="" i; for ((i = 0; i < 40; i++)); do out+="$1"; done; printf '%s' "$out"; }

# Replace all, neither box ticked: every "cat" in any case, inside words too.
keys ctrl+Home
z_replace_all "cat" "dog" 0 0
z_save "$F/c.txt" "saving after Replace all"
expect_text "file after Replace all of cat" 'dog dog dog condog dog.\r\n%s\r\ndogalog dog\r\n' "$(long_as "dog dog condog ")"
keys ctrl+z
z_save "$F/c.txt" "saving after Undo of Replace all"
expect_same_file "file after Undo of Replace all" "$F/orig.txt" "$F/c.txt"

# Match case: only "cat" as typed, inside words too.
keys ctrl+Home
z_replace_all "cat" "dog" 1 0
z_save "$F/c.txt" "saving after Replace all, Match case"
expect_text "file after Replace all, Match case" 'Cat dog CAT condog dog.\r\n%s\r\ndogalog Cat\r\n' "$(long_as "dog Cat condog ")"
keys ctrl+z

# Match whole word: "cat" in any case, whole words only.
keys ctrl+Home
z_replace_all "cat" "dog" 0 1
z_save "$F/c.txt" "saving after Replace all, Match whole word"
expect_text "file after Replace all, Match whole word" 'dog dog dog concat dog.\r\n%s\r\ncatalog dog\r\n' "$(long_as "dog dog concat ")"
keys ctrl+z

# Both: "cat" as typed, whole words only; a replacement longer than the match.
keys ctrl+Home
z_replace_all "cat" "tiger" 1 1
z_save "$F/c.txt" "saving after Replace all, both boxes"
expect_text "file after Replace all, Match case and whole word" 'Cat tiger CAT concat tiger.\r\n%s\r\ncatalog Cat\r\n' "$(long_as "tiger Cat concat ")"
keys ctrl+z

# Find with Match case selects the first "CAT" as typed; typing replaces the selection.
keys ctrl+Home
z_find "CAT" 1 0
typetext "X"
z_save "$F/c.txt" "saving after Find, Match case"
expect_text "file after Find CAT with Match case" 'Cat cat X concat cat.\r\n%s\r\ncatalog Cat\r\n' "$long"
keys ctrl+z

# Find with Match whole word skips "concat" and "catalog": from the first line's "concat" the
# next whole "cat" is the one before the full stop.
keys ctrl+Home
z_find "concat" 0 0
keys Right
z_find "cat" 0 1
typetext "Y"
z_save "$F/c.txt" "saving after Find, Match whole word"
expect_text "file after Find cat with Match whole word" 'Cat cat CAT concat Y.\r\n%s\r\ncatalog Cat\r\n' "$long"
z_quit
