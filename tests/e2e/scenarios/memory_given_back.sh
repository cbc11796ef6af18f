#!/usr/bin/env bash
# The memory a large command takes for its own work goes back to the system when the command ends:
# the editor as users run it (the Release build: the sanitizer build's heap is the sanitizer's own)
# sorts a text of millions of short lines through Text > Sort lines, whose keys, runs and order
# fill buffers of many megabytes, and once the sorted text shows, the process's resident memory has
# fallen back most of the way to what it held before the command. What stays is the new text and
# what undoing the command needs; a heap that kept the freed buffers for itself keeps most of the
# command's peak instead.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# The background load and the sort of millions of lines take minutes on a busy machine.
e2e_use_release_editor

# Three million lines of eight hex digits in a random order (30 MB).
perl -e 'my $x = 7; for (1 .. 3000000) { $x = ($x * 1103515245 + 12345) % 2147483648; printf "%08x\r\n", $x }' >"$F/big.txt"
E2E_SCRATCH="$F/big.txt"
first_sorted=$(LC_ALL=C sort "$F/big.txt" | head -1 | tr -d '\r')

# kb FIELD: a size from the editor's /proc status in kB (VmRSS: resident now; VmHWM: the peak).
kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB\$/\1/p" "/proc/$ZPID/status"; }

z_start "$F/big.txt"
z_maximize "the big file's window"
wait_until $SLOW_WAIT caption_matches "$MAINWIN" '- \[big\.txt \[DOS\] /' ||
    e2e_fail "the load" "caption \"big.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
windows_settle

# The peak is counted from here on (5 into clear_refs sets it to what is resident now).
echo 5 >"/proc/$ZPID/clear_refs" || e2e_fail "set-up" "the peak of resident memory reset" "no reset"
before=$(kb VmRSS)

activate "$MAINWIN"
keys ctrl+a alt+t l
dlg=$(expect_window '^Sort Lines$' "Text > Sort lines")
activate "$dlg"
keys Return
expect_no_window '^Sort Lines$' "the sort done (its dialog closed)" $SLOW_WAIT
activate "$MAINWIN"
keys ctrl+Home shift+End ctrl+c
expect_clipboard "$first_sorted" "the first line after the sort"

peak=$(kb VmHWM)
rise=$((peak - before))
# The command must have taken memory worth measuring: the sort's own buffers alone come to
# several times 12 bytes a line.
[ "$rise" -ge 20000 ] || e2e_fail "the sort's memory" "a peak at least 20 MB above the $before kB before it" "$rise kB"
# Back to idle: what the command freed has gone back to the system, leaving at most 40% of the
# rise. The new text and the undo record come to about a quarter of it here; a heap that kept the
# freed buffers for itself keeps about two thirds. The line lies well away from both, so that how
# busy the machine is cannot decide the verdict.
bound=$((before + rise * 4 / 10))
settled() { [ "$(kb VmRSS)" -le "$bound" ]; }
if ! wait_until "$E2E_TIMEOUT" settled; then
    now=$(kb VmRSS)
    e2e_fail "the memory after the sort" "at most $bound kB resident (before $before kB, peak $peak kB)" \
        "$now kB: $(((now - before) * 100 / rise))% of the command's peak kept"
fi
e2e_log "resident before the sort $before kB, peak $peak kB, after $(kb VmRSS) kB"
E2E_TIMEOUT=$SLOW_WAIT z_save "$F/big.txt" "saving the sorted text"
z_quit
