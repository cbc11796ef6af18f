#!/usr/bin/env bash
# A background multi-file search shows the busy logo; paused from the logo's menu its animation
# stands still, a click on the logo resumes it, and a second click asks whether to stop it.
. "$(dirname "$0")/../lib.sh"
e2e_begin

z_start
z_search_fill "zqxjzqxj-not-anywhere" "*" /usr 1 plain
keys alt+h
sleep 0.2
keys alt+g
sleep 0.2
keys Return
expect_no_window '^Didoz Azizid$' "the background search started" 10
log="$CFG/searchresults/search errors.err"
stamp=$(file_stamp "$log")

# The logo sits at the main window's bottom right corner, above the status bar (38 by 38).
geometry "$MAINWIN"
logo_x=$((WX + 581))
logo_y=$((WY + 406))
logo_sum() { import -display "$DISPLAY" -window root -crop 30x30+$((logo_x - 15))+$((logo_y - 15)) rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# moving SECONDS: the logo's picture changes within the time.
moving() {
    local first end
    first=$(logo_sum)
    end=$(deadline_in "$1")
    while before "$end"; do
        sleep 0.1
        [ "$(logo_sum)" != "$first" ] && return 0
    done
    return 1
}
moving 3 || e2e_fail "the busy logo while the search runs" "an animated logo" "a still picture"

# Pause from the logo's menu (right button): the animation stands still, the search waits.
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 3
sleep 0.5
keys p
sleep 0.5
! moving 2 || e2e_fail "the busy logo after Pause search" "a still logo" "it still moves"
file_newer_than "$log" "$stamp" && e2e_fail "the paused search" "no end while paused" "it ended"

# A left click on the paused logo resumes the search.
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 1
moving 3 || e2e_fail "the busy logo after a click on the paused logo" "the animation running again" "a still logo"
windows_settle
[ -z "$(find_window '^Error$')" ] || e2e_fail "a click on the paused logo" "the search resumed without a question" "a question"

# A second click asks whether to stop; Yes ends the search.
xdotool mousemove "$logo_x" "$logo_y" sleep 0.1 click 1
ask=$(expect_window '^Error$' "a click on the running logo (the stop question)")
activate "$ask"
keys alt+y
wait_file_changed "$log" "$stamp" "the end of the stopped search"
windows_settle
z_quit
