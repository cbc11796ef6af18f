#!/usr/bin/env bash
# What the window manager shows of the dialogs. Each dialog and message box is a dialog of the
# window it belongs to (its type, and the window it is transient for), and is wide enough for the
# window manager to show its caption whole beside its icon and buttons. A dialog with nothing in it
# that would gain from a larger window keeps its size: the window manager draws no resize handle
# along its bottom (the strip with tick marks) and offers no maximizing. No dialog asks for
# minimizing or maximizing.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# The caption's width in the window manager's title font (openbox's default: sans, bold, 8 points).
TITLE_FONT=$(fc-match -f '%{file}' 'sans:bold')
title_text_width() { convert -density 96 -font "$TITLE_FONT" -pointsize 8 label:"$1" -format '%w' info:; }
# check_dialog ID CAPTION OWNER FIXED(0|1)
check_dialog() {
    local id=$1 caption=$2 owner=$3 fixed=$4 type transient need text
    type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE | sed -e 's/^.*= //' -e 's/,.*//')
    expect_eq "\"$caption\": its window type (first named)" "_NET_WM_WINDOW_TYPE_DIALOG" "$type"
    transient=$(xprop -id "$id" WM_TRANSIENT_FOR | sed -n 's/^.*# //p')
    expect_eq "\"$caption\": the window it belongs to" "$(printf '0x%x' "$owner")" "$transient"
    frame_extents "$id" "\"$caption\": its frame"
    geometry "$id"
    # The caption needs its own width, the icon and three buttons (each about as wide as the
    # title bar is high) and the spaces beside the caption.
    text=$(title_text_width "$caption")
    need=$((text + 5 * FT))
    [ "$WW" -ge "$need" ] || e2e_fail "\"$caption\": its width" "at least $need pixels (caption $text, title bar $FT high)" "$WW"
    expect_no_min_max "$id" "\"$caption\""
    if [ "$fixed" == 1 ]; then
        expect_eq "\"$caption\": the frame's bottom edge (no resize handle)" "$FL" "$FB"
        xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE &&
            e2e_fail "\"$caption\"" "no maximizing offered" "$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)"
    fi
    e2e_log "\"$caption\": ${WW}x$WH, frame $FL $FR $FT $FB, caption needs $need"
}

printf 'line %s\n' $(seq 1 30) >"$F/a.txt"
z_start "$F/a.txt"

keys ctrl+g
id=$(expect_window '^Go to Line Number$' "Search > Go to line (Ctrl+G)")
check_dialog "$id" "Go to Line Number" "$MAINWIN" 1
e2e_shot goto
activate "$id"
keys Escape
expect_no_window '^Go to Line Number$' "Go to line closed with Escape"

activate "$MAINWIN"
keys ctrl+f
id=$(expect_window '^Find Text$' "Search > Find (Ctrl+F)")
check_dialog "$id" "Find Text" "$MAINWIN" 1
activate "$id"
keys Escape
expect_no_window '^Find Text$' "Find closed with Escape"

activate "$MAINWIN"
keys ctrl+a alt+t l
id=$(expect_window '^Sort Lines$' "Text > Sort lines")
check_dialog "$id" "Sort Lines" "$MAINWIN" 1
e2e_shot sort
activate "$id"
keys Escape
expect_no_window '^Sort Lines$' "Sort lines closed with Escape"

# The file dialog shows folders and files: it can be made larger.
activate "$MAINWIN"
keys ctrl+o
id=$(expect_window '^Open$' "File > Open (Ctrl+O)")
check_dialog "$id" "Open" "$MAINWIN" 0
activate "$id"
keys Escape
expect_no_window '^Open$' "Open closed with Escape"

activate "$MAINWIN"
keys End
typetext "X"
keys ctrl+l
id=$(expect_window '^Information$' "the question before closing a changed document (Ctrl+L)")
check_dialog "$id" "Information" "$MAINWIN" 1
activate "$id"
keys alt+n
expect_no_window '^Information$' "the question answered No"

builder=$(z_builder)
id=$(expect_window '^Toolbar Builder Information$' "the builder's notice")
check_dialog "$id" "Toolbar Builder Information" "$builder" 1
e2e_shot builder
z_builder_notice_ok "the builder's notice"
activate "$builder"
keys Escape
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed with Escape"
z_quit
