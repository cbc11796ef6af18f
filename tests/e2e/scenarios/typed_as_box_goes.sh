#!/usr/bin/env bash
# A dialog or message box that goes hands the keyboard to the window it belongs to as it leaves the
# screen: keys typed once it has gone reach that window even while the window manager, which
# would give the keyboard back later, does nothing. The window manager is stopped while the box is
# up with the keyboard; the key that closes it is typed, then, once the box is off the screen, the
# keys for the window behind. The pointer rests where no window is, so that a keyboard left to the
# pointer reaches none of the program's. Go to Line closed by Return, and the save question closed
# by "n"; the saved bytes are checked.
. "$(dirname "$0")/../lib.sh"
e2e_begin

for n in 1 2 3 4 5 6; do printf 'line%s\r\n' "$n"; done >"$F/behind.txt"
printf 'front\r\n' >"$F/front.txt"
z_start "$F/behind.txt"
z_doc 'behind\.txt' "the document open"
geometry "$MAINWIN"
((WX + WW < 1270 || WY + WH < 1014)) ||
    e2e_fail "the main window's place" "a corner of the screen outside it" "${WW}x${WH} at ${WX},${WY}"
xdotool mousemove 1279 1023

wm_stop() { kill -STOP "$WM_PID"; }
wm_go_on() { kill -CONT "$WM_PID"; }

# closed_then_typed CAPTION WHAT CLOSING-KEYS -- KEYS: with the box CAPTION up and active, the
# window manager stops; CLOSING-KEYS close the box; once it is off the screen, KEYS are typed; the
# window manager goes on.
closed_then_typed() {
    local caption=$1 what=$2 box closing=() k
    shift 2
    while [ "$1" != "--" ]; do closing+=("$1"); shift; done
    shift
    box=$(expect_window "$caption" "$what")
    activate "$box"
    wm_stop
    keys "${closing[@]}"
    wait_no_window "$caption" || { wm_go_on; e2e_fail "$what" "the box closed by ${closing[*]}" "it is still up"; }
    keys "$@"
    wm_go_on
    activate "$MAINWIN"
}

keys ctrl+g
closed_then_typed '^Go to Line' "Go to Line" 5 Return -- A B
z_open "$F/front.txt"
z_doc 'front\.txt' "the second document open"
typetext X
keys ctrl+l
closed_then_typed '^Information$' "the save question of Ctrl+L" n -- C D
wait_caption "$MAINWIN" ' - \[.*behind\.txt' "the document behind in front once the other closed"
# A key typed with the window manager at work: the document is changed whatever came before.
typetext E
z_save "$F/behind.txt" "Ctrl+S in the document behind"
expect_bytes "the keys typed once each box had gone, in the window behind" "$F/behind.txt" \
    'line1\r\nline2\r\nline3\r\nline4\r\nABCDEline5\r\nline6\r\n'
expect_bytes "the document closed with No" "$F/front.txt" 'front\r\n'
z_quit
