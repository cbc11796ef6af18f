#!/usr/bin/env bash
# A large text closed with Ctrl+F4 gives its memory back to the system: the editor as users run it
# (the Release build: the sanitizer build's memory is the sanitizer's own) opens a text of a
# million lines beside a small one, and once its window has gone the process's resident memory
# (as `top` shows it) falls back close to what it held before the open, instead of keeping the
# closed text's pages until the system runs short. Opened again, the text takes no more than the
# first time.
. "$(dirname "$0")/../lib.sh"
e2e_begin

e2e_use_release_editor

printf 'behind\r\n' >"$F/behind.txt"
# A million lines of words (about 40 MB).
perl -e 'my $x = 7; for (1 .. 1000000) { $x = ($x * 1103515245 + 12345) % 2147483648; printf "line %08x of the text to close and open again\r\n", $x }' >"$F/big.txt"

kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB\$/\1/p" "/proc/$ZPID/status"; }

z_start "$F/behind.txt"
z_doc 'behind\.txt' "the small document open"
windows_settle
before=$(kb VmRSS)

# open_big WHAT: File > Open of the large text, waited for until its load has ended.
open_big() {
    z_open "$F/big.txt"
    wait_until $SLOW_WAIT caption_matches "$MAINWIN" '- \[big\.txt \[DOS\] /' ||
        e2e_fail "$1" "caption \"big.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
}

open_big "the first load"
loaded=$(kb VmRSS)
rise=$((loaded - before))
# The text's paragraphs take more than its 40 MB of bytes.
[ "$rise" -ge 40000 ] || e2e_fail "the text's memory" "at least 40 MB more resident than the $before kB before the open" "$rise kB"

activate "$MAINWIN"
keys ctrl+F4
wait_caption "$MAINWIN" ' - \[.*behind\.txt' "the small document in front after Ctrl+F4"
# Given back, not only marked free: at most a quarter of the text's rise stays (a text kept as
# it was keeps all of it).
bound=$((before + rise / 4))
settled() { [ "$(kb VmRSS)" -le "$bound" ]; }
if ! wait_until "$E2E_TIMEOUT" settled; then
    now=$(kb VmRSS)
    e2e_fail "the memory after the close" "at most $bound kB resident (before the open $before kB, loaded $loaded kB)" \
        "$now kB: $(((now - before) * 100 / rise))% of the text's memory kept"
fi
closed=$(kb VmRSS)

open_big "the second load"
again=$(kb VmRSS)
[ "$again" -le $((loaded + rise / 4)) ] ||
    e2e_fail "the second load's memory" "at most $((loaded + rise / 4)) kB resident (the first load: $loaded kB)" "$again kB"
e2e_log "resident before the open $before kB, loaded $loaded kB, closed $closed kB, loaded again $again kB"
z_quit
