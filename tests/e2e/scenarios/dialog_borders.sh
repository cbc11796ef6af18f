#!/usr/bin/env bash
# Dialogs with a fixed border, opened with real keys: the window manager draws no resize handle
# along their bottom (the frame's bottom edge is as thin as its sides) and offers neither sizing
# nor maximizing, although lists and pages scroll in them; none asks for minimizing or maximizing.
# A modal dialog minimized all the same (openbox offers it on every dialog, and takes the main
# window with it) comes back at once with the main window.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# check_fixed ID CAPTION: the dialog's frame and the actions the window manager offers.
check_fixed() {
    local id=$1 caption=$2 actions
    frame_extents "$id" "\"$caption\": its frame"
    expect_eq "\"$caption\": the frame's bottom edge (no resize handle)" "$FL" "$FB"
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    grep -q -E 'MAXIMIZE|_RESIZE' <<<"$actions" &&
        e2e_fail "\"$caption\"" "neither sizing nor maximizing offered" "$actions"
    expect_no_min_max "$id" "\"$caption\""
    geometry "$id"
    e2e_log "\"$caption\": ${WW}x$WH, frame $FL $FR $FT $FB"
}

# open_fixed SHOT REGEX WHAT CLOSE KEYS...: the keys open the dialog from the main window; it is
# checked, its picture taken, and closed with the CLOSE key.
open_fixed() {
    local shot=$1 regex=$2 what=$3 close=$4 id
    shift 4
    activate "$MAINWIN"
    keys "$@"
    id=$(expect_window "$regex" "$what")
    check_fixed "$id" "$what"
    e2e_shot "$shot"
    activate "$id"
    keys "$close"
    expect_no_window "$regex" "\"$what\" closed with $close"
}

# A word the speller does not know, so that Spell Check has something to ask about.
printf 'The qwzrtx line\nline 2\n' >"$F/a.txt"
z_start "$F/a.txt"

open_fixed marker '^Set Marker$' "Search > Set marker (Shift+Alt+M)" Escape shift+alt+m
open_fixed statistics '^File Statistics$' "Tools > Current file statistics (Ctrl+/)" Escape ctrl+slash
open_fixed spell '^Spell Check$' "Tools > Spellcheck (Ctrl+K)" Escape ctrl+k
open_fixed pagesetup '^Page Setup ?$' "File > Page setup" Escape alt+f u
# The font dialog is closed by the window manager (Alt+F4), as its own keys are not the point here.
open_fixed font '^Font$' "View > Font" alt+F4 alt+v f
open_fixed configuration '^Configuration$' "Tools > Configuration" Escape alt+o i
# ("t" is also Cut && append's letter: the last item of the menu is reached from its top.)
open_fixed datetime '^Date and Time$' "Edit > Insert Date/Time" Escape alt+e Up Return

open_fixed goto '^Go to Line Number$' "Search > Go to line (Ctrl+G)" Escape ctrl+g
open_fixed find '^Find Text$' "Search > Find (Ctrl+F)" Escape ctrl+f
open_fixed replace '^Replace Text$' "Search > Replace (Ctrl+R)" Escape ctrl+r

state_changed() { grep -q Iconic "$1" || [ "$(grep -c 'window state' "$1")" -ge 2 ]; }

# minimized_comes_back REGEX WHAT CLOSE KEYS...: the keys open a modal dialog; the window manager
# is asked to minimize it, as its title bar's button does; the dialog and the main window come
# back on the screen, the dialog active, and the dialog closes with the CLOSE key.
minimized_comes_back() {
    local regex=$1 what=$2 close=$3 id
    shift 3
    activate "$MAINWIN"
    keys "$@"
    id=$(expect_window "$regex" "$what")
    activate "$id"
    frame_extents "$id" "$what: its frame"
    # What becomes of the dialog, to tell that the window manager did minimize it: the spy prints
    # the state as it is now, then again at each change; one that came back at once may read
    # "Normal" again by the time the spy reads it, but it changed.
    xprop -spy -id "$id" WM_STATE >"$W/wm_state" 2>/dev/null &
    local spy=$!
    wait_until "$E2E_TIMEOUT" grep -q 'window state' "$W/wm_state" ||
        e2e_fail "$what" "its window state" "none"
    xdotool windowminimize "$id"
    wait_until "$E2E_TIMEOUT" state_changed "$W/wm_state" ||
        e2e_fail "$what: the request to minimize it" "the window manager minimizing it" "$(tr '\n' ' ' <"$W/wm_state")"
    kill "$spy" 2>/dev/null
    wait "$spy" 2>/dev/null
    wait_until "$E2E_TIMEOUT" is_viewable "$MAINWIN" ||
        e2e_fail "$what minimized by the window manager" "the main window back on the screen" "it stayed away"
    wait_until "$E2E_TIMEOUT" is_viewable "$id" ||
        e2e_fail "$what minimized by the window manager" "the dialog back on the screen" "it stayed away"
    wait_until "$E2E_TIMEOUT" is_active "$id" ||
        e2e_fail "$what minimized by the window manager" "the dialog active again" "window $(xdotool getactivewindow 2>/dev/null)"
    e2e_shot "minimized-$close"
    keys "$close"
    expect_no_window "$regex" "\"$what\" closed with $close after it came back"
}
minimized_comes_back '^Go to Line Number$' "Search > Go to line (Ctrl+G)" Escape ctrl+g
minimized_comes_back '^Font$' "View > Font" alt+F4 alt+v f

builder=$(z_builder)
z_builder_notice_ok "the builder's notice"
check_fixed "$builder" "Tools > Toolbar builder"
e2e_shot builder
activate "$builder"
keys Escape
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed with Escape"
z_quit
