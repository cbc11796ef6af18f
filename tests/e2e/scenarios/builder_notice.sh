#!/usr/bin/env bash
# The toolbar builder's notice, dismissed once, does not come back while the builder stays in
# front; ticked "Do not show this dialog again" it stays away at the next opening and the next run.
. "$(dirname "$0")/../lib.sh"
e2e_begin

z_start
builder=$(z_builder)
z_builder_notice_ok "the builder's notice"
activate "$builder"
stays_away '^Toolbar Builder Information$' 3 "the notice after OK, the builder in front"
# Use the builder a little: a click on its category list keeps it active.
activate "$builder"
keys Down
stays_away '^Toolbar Builder Information$' 1 "the notice while the builder is used"
activate "$builder"
keys alt+c
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed"

# Opened again it shows the notice again (the box was not ticked); tick it this time.
builder=$(z_builder)
notice=$(expect_window '^Toolbar Builder Information$' "the notice at the second opening")
activate "$notice"
keys space
keys Return
expect_no_window '^Toolbar Builder Information$' "the ticked notice closed"
activate "$builder"
keys alt+c
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed again"

builder=$(z_builder)
stays_away '^Toolbar Builder Information$' 2 "the notice after ticking \"Do not show this dialog again\""
activate "$builder"
keys alt+c
z_quit

z_start
builder=$(z_builder)
stays_away '^Toolbar Builder Information$' 2 "the notice in the next run"
activate "$builder"
keys alt+c
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed in the next run"
# Once the builder has closed the main window has the keys again, with no click first (seen as the
# user sees it: the window system makes it the active window), and File > Exit (Alt+X) ends the editor.
wait_until "$E2E_TIMEOUT" is_active "$MAINWIN" ||
    e2e_fail "the builder closed" "the main window active again" "$(caption_of "$(xdotool getactivewindow 2>/dev/null)") active"
xdotool key alt+x
z_wait_exit
