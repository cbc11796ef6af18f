#!/usr/bin/env bash
# A background multi-file search shows the busy logo. A left click on the running logo asks whether
# to stop it and No lets it run; paused from the logo's right-click menu the animation stands still
# and the search waits where it is; a left click on the paused logo resumes it, and it ends with
# every hit.
# The search cannot end by itself before the scenario lets it, however fast the machine: the first
# file it tests is one line that does not end (a text head, then a hole as large as the file
# system takes, which reads as zeros for longer than any run), and the scenario cuts the file to
# its head once the search has resumed. Where the search has come is the read position of the
# editor's descriptor on that file: it must stand still while the search is paused and go on once
# it is resumed.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# The three files that hold a word made for this run come after the endless one (the files of a
# folder before its subfolders).
word="zorhit$$x$RANDOM"
tree="$F/tree"
mkdir -p "$tree/zz"
tree=$(realpath "$tree")
endless="$tree/endless.txt"
E2E_SCRATCH=$endless
for ((i = 0; i < 64; i++)); do printf 'nothing to see here\r\n'; done >"$endless"
head_size=$(stat -c %s "$endless")
for ((bits = 62; bits >= 40; bits -= 2)); do
    truncate -s $((1 << bits)) "$endless" 2>/dev/null && break
done
[ "$(stat -c %s "$endless")" -gt $((1 << 39)) ] || e2e_fail "the endless file" "a hole of 1 TB or more" "$(stat -c %s "$endless") bytes"
for name in one two three; do printf 'one line\r\n%s here\r\n' "$word" >"$tree/zz/$name.txt"; done
printf 'not this one\r\n' >"$tree/zz/four.txt"
expected=$(printf '%s\n' "$tree/zz/one.txt" "$tree/zz/three.txt" "$tree/zz/two.txt")

# read_at: the byte the editor's read of the endless file has come to, or "none" while the file is
# not open. The search's threads open files in descriptor tables of their own, so every thread's
# table is looked through, not only the process's.
read_at() {
    local fd task
    for fd in /proc/"$ZPID"/task/*/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" == "$endless" ] || continue
        task=${fd%/fd/*}
        sed -n 's/^pos:[[:space:]]*//p' "$task/fdinfo/${fd##*/}" 2>/dev/null && return
    done
    echo none
}
# reading_past BYTE: the read has come past the byte.
reading_past() {
    local at
    at=$(read_at)
    [ "$at" != none ] && [ "$at" -gt "$1" ]
}

z_start
# The main window's right edge before the search, for finding the logo.
geometry "$MAINWIN"
qx=$((WX + WW - 60)) qy=$((WY + WH / 3)) qw=70 qh=$((WH - WH / 3 + 20))
strip() { import -display "$DISPLAY" -window root -crop "${qw}x${qh}+$qx+$qy" +repage "$1" 2>/dev/null; }
strip "$W/before.png"
# Look Where: the tree with its subfolders; How to Search: in the background.
z_search_fill "$word" "*.txt" "$tree" 1 plain
keys alt+h alt+g
# The search's end writes its error log (an empty one already there is left as it is).
log="$CFG/searchresults/search errors.err"
rm -f "$log"
keys Return
expect_no_window '^Didoz Azizid$' "the background search started"
wait_until "$E2E_TIMEOUT" reading_past "$head_size" ||
    e2e_fail "the background search" "reading the endless line" "its read at $(read_at) (the line begins at byte $head_size)"
e2e_log "the search reads the endless line: at byte $(read_at)"

# The logo is what has come at the main window's right edge since the start (screen coordinates),
# once the main window has been redrawn after the dialog.
windows_settle
strip "$W/after.png"
box=$(convert "$W/before.png" "$W/after.png" -compose difference -composite -colorspace gray -threshold 0 \
    -format '%@' info: 2>/dev/null)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] >= 24 && BASH_REMATCH[1] <= 40 &&
    BASH_REMATCH[2] >= 24 && BASH_REMATCH[2] <= 40)) ||
    e2e_fail "the busy logo while the search runs" "a picture of 32 by 32 at the main window's lower right" \
        "changes over ${box:-nothing}"
logo_x=$((qx + BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
logo_y=$((qy + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
e2e_step "the logo at $logo_x,$logo_y"

logo_sum() { import -display "$DISPLAY" -window root -crop 30x30+$((logo_x - 15))+$((logo_y - 15)) rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# The animation shows nine pictures a second in a loop, so two looks at a running logo may find
# the same picture whenever they come a whole turn apart; on a busy machine one look can take a
# second or more. A logo moves when some look finds another picture than the first; it stands
# still when every look over two seconds, five looks at least, finds the first picture.
# moves_within SECONDS: the logo's picture changes before the time is up.
moves_within() {
    local first end
    first=$(logo_sum)
    end=$(deadline_in "$1")
    while before "$end"; do
        [ "$(logo_sum)" != "$first" ] && return 0
        sleep 0.05
    done
    return 1
}
stands_still() {
    local first end looks=1
    first=$(logo_sum)
    end=$(deadline_in 2)
    while before "$end" || ((looks < 5)); do
        sleep 0.05
        [ "$(logo_sum)" == "$first" ] || return 1
        looks=$((looks + 1))
    done
    e2e_step "the logo stood still over $looks looks"
}
search_ended() { [ -e "$log" ]; }

# A left click on the running logo asks whether to stop; No lets the search go on.
search_ended && e2e_fail "the search" "still running when the logo is clicked" "it had ended (the tree is too small for this machine)"
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 1
ask=$(expect_window '^Error$' "a left click on the running logo (the stop question)")
activate "$ask"
keys alt+n
expect_no_window '^Error$' "the stop question answered No"

# The right button opens the logo's menu at the logo; its Pause item (key P) stops the animation
# and the search waits.
visible() { xdotool search --onlyvisible --classname zorvek32 2>/dev/null | sort; }
before_menu=$(visible)
menu_shown() { [ "$(visible)" != "$before_menu" ]; }
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 3
wait_until "$E2E_TIMEOUT" menu_shown || e2e_fail "a right click on the busy logo" "its menu" "windows: $(window_names | tr '\n' '|')"
search_ended && e2e_fail "the search" "still running when it is paused" "it had ended (the tree is too small for this machine)"
keys p
wait_until "$E2E_TIMEOUT" eval '! menu_shown' || e2e_fail "Pause search chosen with P" "the menu closed" "it stayed open"
# The pause's last picture may still be on its way to the screen: the logo comes to a stop.
wait_until "$E2E_TIMEOUT" stands_still || e2e_fail "the busy logo after Pause search" "a still logo" "it still moves"
search_ended && e2e_fail "the paused search" "no end while paused" "it ended"
# The search waits: its read of the line stands where the pause found it, every look over two
# seconds, five looks at least.
paused_at=$(read_at)
e2e_log "the search paused: its read at byte $paused_at"
reads_still() {
    local looks=1 at end
    end=$(deadline_in 2)
    while before "$end" || ((looks < 5)); do
        sleep 0.05
        at=$(read_at)
        [ "$at" == "$paused_at" ] || e2e_fail "the paused search" "its read standing at byte $paused_at" "it read on to byte $at"
        looks=$((looks + 1))
    done
}
reads_still

# A left click on the paused logo resumes the search without a question: the logo moves again and
# the read goes on.
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 1
moves_within "$E2E_TIMEOUT" ||
    e2e_fail "the busy logo after a left click on the paused logo" "the animation running again" "a still logo"
[ -z "$(find_window '^Error$')" ] || e2e_fail "a left click on the paused logo" "the search resumed without a question" "a question"
wait_until "$E2E_TIMEOUT" reading_past "$paused_at" ||
    e2e_fail "the resumed search" "its read going on past byte $paused_at" "it is at $(read_at)"
search_ended && e2e_fail "the resumed search" "still running until the line is cut" "it ended"

# The line cut to its head: the read ends there, the rest of the walk is four small files.
e2e_log "the search resumed: its read at byte $(read_at) when the line is cut"
truncate -s "$head_size" "$endless"
wait_until "$E2E_TIMEOUT" search_ended || e2e_fail "the resumed search" "its end once the line was cut" "it still ran (its read at $(read_at))"
e2e_log "the search ended"
windows_settle
z_quit
expect_eq "the files with hits after the pause and the resume" "$expected" "$(results_of)"
