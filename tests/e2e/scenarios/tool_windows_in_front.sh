#!/usr/bin/env bash
# The tool windows open at the last exit come back in front of the main window, also when it was
# maximized: the Window Manager (Ctrl+M) and a search's results window, left open, the main window
# maximized, Alt+X, start again. The keys stay with the main window, and a click on the main
# window then brings it over them (neither is kept on top).
. "$(dirname "$0")/../lib.sh"
e2e_begin

# stacking_rank ID: the window's place in the window manager's stacking list (0 at the bottom).
stacking_rank() {
    local hex i=0 w
    hex=$(printf '0x%x' "$1")
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -e 's/^.*# //' -e 's/,/ /g'); do
        [ "$w" == "$hex" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo -1
}
is_maximized() { xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT'; }
in_front() { [ "$(stacking_rank "$1")" -gt "$(stacking_rank "$MAINWIN")" ]; }
behind() { [ "$(stacking_rank "$1")" -lt "$(stacking_rank "$MAINWIN")" ]; }
stacking_names() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -e 's/^.*# //' -e 's/,/ /g'); do
        printf '%s|' "$(caption_of $((w)))"
    done
}

mkdir -p "$F/tree"
printf 'needle\n' >"$F/tree/one.txt"
z_start
keys ctrl+m
expect_window '^Window Manager$' "Window > Window Manager (Ctrl+M)" >/dev/null
z_search needle '*.txt' "$F/tree" 0 plain
# The main window maximized by a double click on its title bar.
activate "$MAINWIN"
geometry "$MAINWIN"
xdotool mousemove $((WX + 150)) $((WY - 8)) sleep 0.05 click --repeat 2 --delay 80 1
wait_until "$E2E_TIMEOUT" is_maximized "$MAINWIN" || e2e_fail "maximizing the main window" "_NET_WM_STATE maximized" \
    "$(xprop -id "$MAINWIN" _NET_WM_STATE)"
z_quit

z_start
is_maximized "$MAINWIN" || e2e_fail "the restart" "the main window maximized again" "$(xprop -id "$MAINWIN" _NET_WM_STATE)"
tools=()
for t in '^Window Manager$' '^Didoz Azizid Results$'; do
    id=$(expect_window "$t" "the tool window $t, open at the last exit")
    wait_until "$E2E_TIMEOUT" in_front "$id" || e2e_fail "$t after the restart" "in front of the main window" \
        "the stacking order (bottom first) $(stacking_names)"
    tools+=("$id")
done
e2e_shot restarted
is_active "$MAINWIN" || e2e_fail "the keys after the restart" "the main window active" \
    "\"$(caption_of "$(xdotool getactivewindow)")\" active"

# A click on the main window's empty workspace, clear of the tool windows, raises it over both.
click_at "$MAINWIN" 20 300
for id in "${tools[@]}"; do
    wait_until "$E2E_TIMEOUT" behind "$id" || e2e_fail "\"$(caption_of "$id")\" after a click on the main window" \
        "behind the main window (not kept on top)" "the stacking order (bottom first) $(stacking_names)"
done
z_quit
