#!/usr/bin/env bash
# Keys typed at once, with no time between them, each reach the window that has the keyboard when
# their turn comes, once and in order: round after round, three Go to Line dialogs each get their
# line number and Return and the letter after each lands at the start of its line; a fourth gets
# "77" and Escape and the letters after it land in the text. Equal keys come within the same
# millisecond (the Returns, Ctrl+G, "77", "zz", "oo"), as a paste tool or a fast typist sends them.
# Half the rounds run beside busy loops. Only the saved bytes are checked, once at the end.
#
# E2E_BURST_ROUNDS sets the number of rounds (a long soak: 100).
. "$(dirname "$0")/../lib.sh"
e2e_begin

rounds=${E2E_BURST_ROUNDS:-10}
# Word wrap is on at 80 columns, and Go to Line counts the rows of a wrapped line: lines 3 and 6
# grow by a letter a round, so the document starts afresh every 50 rounds.
block=50
fixture() { for n in 01 02 03 04 05 06 07 08 09 10 11 12; do printf 'line%s\r\n' "$n"; done; }
fixture >"$F/twelve.txt"
z_start "$F/twelve.txt"
z_doc 'twelve\.txt' "the twelve-line document open"

repeat() { local i s=; for ((i = 0; i < $2; i++)); do s+=$1; done; printf '%s' "$s"; }
# save_and_check N: Ctrl+S, and the saved bytes are those of N rounds.
save_and_check() {
    local stamp n
    stamp=$(file_stamp "$F/twelve.txt")
    activate "$MAINWIN"
    keys ctrl+s
    wait_file_changed "$F/twelve.txt" "$stamp" "Ctrl+S after the bursts"
    wait_file_settled "$F/twelve.txt"
    for n in 01 02 03 04 05 06 07 08 09 10 11 12; do
        case $n in
        03) printf '%sline%s\r\n' "$(repeat A "$1")" "$n" ;;
        06) printf '%sline%s\r\n' "$(repeat B "$1")" "$n" ;;
        09) printf '%sline%s\r\n' "$(repeat Czzoo "$1")" "$n" ;;
        *) printf 'line%s\r\n' "$n" ;;
        esac
    done >"$W/expected.txt"
    if ! cmp -s "$W/expected.txt" "$F/twelve.txt"; then
        diff "$W/expected.txt" "$F/twelve.txt" | tr -d '\r' | head -20 >&2
        expect_same_file "$1 rounds of bursts, each key once and in its place" "$W/expected.txt" "$F/twelve.txt"
    fi
}

done_in_block=0
for ((r = 1; r <= rounds; r++)); do
    ((r == rounds / 2 + 1)) && busy_start 6
    e2e_step "round $r"
    xdotool key --delay 0 ctrl+g 3 Return A ctrl+g 6 Return B ctrl+g 9 Return C
    xdotool key --delay 0 ctrl+g 7 7 Escape z z o o
    wait_no_window '^Go to Line' ||
        e2e_fail "round $r of the bursts" "every Go to Line dialog closed by its key" "one still open"
    done_in_block=$((done_in_block + 1))
    if ((done_in_block == block && r < rounds)); then
        save_and_check "$done_in_block"
        # Afresh: the whole text typed over with the twelve lines.
        keys ctrl+a Delete
        for n in 01 02 03 04 05 06 07 08 09 10 11 12; do
            xdotool type --delay 0 "line$n"
            xdotool key --delay 0 Return
        done
        save_and_check 0
        done_in_block=0
    fi
done
busy_stop
save_and_check "$done_in_block"
z_quit
