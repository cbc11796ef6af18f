#!/usr/bin/env bash
# A 100 MB file loads in the background while Find, F3 and a Text-menu command are pressed again
# and again; each is refused or does no harm, and once loaded the saved file is the file plus the
# edits made afterwards. The text is in capitals, so that an Upper case that slips in just after
# the load ends changes nothing.
. "$(dirname "$0")/../lib.sh"
e2e_begin

big="$F/big.txt"
E2E_SCRATCH="$big $F/expect.txt"
yes $'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG; NEEDLE 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r' \
    | head -n 1100000 >"$big"
size=$(stat -c %s "$big")
[ "$size" -gt 100000000 ] || e2e_fail "set-up" "a file over 100 MB" "$size bytes"

z_start
# Open it through the dialog, then at once press the commands while it loads.
activate "$MAINWIN"
keys ctrl+o
file_dialog '^Open$' "$big" "File > Open of the big file"
z_maximize

# Each refusal is a message box titled "Error"; it is answered and the next command pressed.
answer_errors() {
    local id
    while id=$(wait_window '^(Error|Information|Find Text)$' 1); do
        activate "$id"
        keys Escape
        sleep 0.1
    done
}
still_loading() { caption_matches "$MAINWIN" 'Loaded: [0-9]+%|Loading'; }
pressed=0
loading=1
for ((r = 0; r < 6; r++)); do
    z_alive "pressing commands while the file loads"
    activate "$MAINWIN"
    for k in ctrl+f F3 alt+u ctrl+a alt+u; do
        still_loading || { loading=0; break 2; }
        activate "$MAINWIN"
        keys "$k"
        pressed=$((pressed + 1))
        answer_errors
    done
done
# How many came before the end of the load is the machine's business, not the program's.
e2e_log "pressed $pressed commands while the file loaded (still loading: $loading)"

# Wait for the end of the load: the caption shows the kind and folder instead of the percentage.
wait_until 150 caption_matches "$MAINWIN" 'big\.txt \[DOS\] /' ||
    e2e_fail "end of the background load" "caption \"big.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
answer_errors
z_alive "after the load"
activate "$MAINWIN"
keys ctrl+Home
typetext "HEAD "
keys ctrl+End
typetext "TAIL"
E2E_TIMEOUT=150 z_save "$big" "saving the loaded file"

{ printf 'HEAD '; yes $'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG; NEEDLE 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r' | head -n 1100000; printf 'TAIL\r\n'; } >"$F/expect.txt"
expect_same_file "the saved 100 MB file" "$F/expect.txt" "$big"
rm -f "$big" "$F/expect.txt"
z_quit
