#!/usr/bin/env bash
# Dialogs with a fixed border, opened with real keys: the window manager draws no resize handle
# along their bottom (the frame's bottom edge is as thin as its sides) and offers neither sizing
# nor maximizing, although lists and pages scroll in them.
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

builder=$(z_builder)
z_builder_notice_ok "the builder's notice"
check_fixed "$builder" "Tools > Toolbar builder"
e2e_shot builder
activate "$builder"
keys Escape
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed with Escape"
z_quit
