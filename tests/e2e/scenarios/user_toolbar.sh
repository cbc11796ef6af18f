#!/usr/bin/env bash
# A user toolbar made in the toolbar builder, with a palette button dropped on it, floated and
# docked again, comes back whole after a restart: the layout file "ZorBar.dat" holds it with both
# buttons, and the next run writes the same toolbar back.
. "$(dirname "$0")/../lib.sh"
e2e_begin

# name_of RECORD: the toolbar name of a layout record; controls_of RECORD: its control count;
# hint_of RECORD N: the hint of its control N (8000-byte records, name at 0, count - 1 at 104,
# hints of 51 bytes from 108).
layout="$CFG/ZorBar.dat"
name_of() { dd if="$layout" bs=1 skip=$(($1 * 8000)) count=104 2>/dev/null | tr -d '\0'; }
controls_of() { echo $(($(od -An -t d4 -j $(($1 * 8000 + 104)) -N 4 "$layout") + 1)); }
hint_of() { dd if="$layout" bs=1 skip=$(($1 * 8000 + 108 + $2 * 51)) count=51 2>/dev/null | tr -d '\0'; }

z_start
builder=$(z_builder)
# The builder opens below the main window's toolbar row (client rows 22 to 48), where buttons go.
geometry "$MAINWIN"
row_bottom=$((WY + 48))
geometry "$builder"
((WY > row_bottom)) || e2e_fail "the builder's place" "below the main window's toolbar row (screen y $row_bottom)" "its client at y $WY"
# The builder's notice is not this scenario's subject (builder_notice checks it): a click into the
# builder brings it up if it did not come by itself; "Do not show this dialog again", then OK.
notice=$(wait_window '^Toolbar Builder Information$' 3) || {
    click_at "$builder" 60 200
    notice=$(expect_window '^Toolbar Builder Information$' "the builder's notice")
}
activate "$notice"
keys Tab space Return
expect_no_window '^Toolbar Builder Information$' "the notice closed"

# "Create new toolbar", named MyBar.
activate "$builder"
click_at "$builder" 543 295
dlg=$(expect_window '^Tool Bar Name Dialog$' "Create new toolbar")
activate "$dlg"
typetext "MyBar"
keys Return
expect_no_window '^Tool Bar Name Dialog$' "the name dialog closed"

# Drag the palette's "Create a new file" button (the first of the File buttons) onto the new
# toolbar, docked at the top of the main window after the fixed toolbar (its placeholder button at
# client x 224 to 248). Each step of the drag is longer than the system's drag distance. The
# program takes the pointer and the keys in the order they come: the toolbar made by the name
# dialog's Return is there for the drag, and the drop is done before the keys that close the
# builder (a drag in progress would eat them).
geometry "$MAINWIN"
tx=$((WX + 246)) ty=$((WY + 35))
geometry "$builder"
bx=$((WX + 147)) by=$((WY + 42))
xdotool mousemove "$bx" "$by" sleep 0.1 mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((bx + (tx - bx) * i / 10)) $((by + (ty - by) * i / 10)) sleep 0.05
done
xdotool sleep 0.1 mouseup 1
activate "$builder"
keys alt+c
expect_no_window "^Customize Zorvek's Toolbars$" "the builder closed"

# Float it from its pop-up menu (a right click on its placeholder button; Float is the fifth item),
# then dock it with a double click on the floating window's caption strip. A floating toolbar is a
# frameless window of the editor's own, without a title for the window system.
geometry "$MAINWIN"
editor_windows() { xdotool search --onlyvisible --classname zorvek32 2>/dev/null | sort; }
docked=$(editor_windows)
floating() { comm -13 <(echo "$docked") <(editor_windows) | tail -1; }
is_floating() { [ -n "$(floating)" ]; }
# The menu is a window of its own while it is open.
xdotool mousemove $((WX + 235)) $((WY + 35)) sleep 0.1 click 3
wait_until "$E2E_TIMEOUT" is_floating || e2e_fail "a right click on MyBar" "its pop-up menu" "none"
docked=$(editor_windows)
keys Down Down Down Down Down Return
wait_until "$E2E_TIMEOUT" is_floating
float=$(floating)
[ -n "$float" ] || e2e_fail "Float from MyBar's menu" "a floating toolbar window" "windows: $(window_names | tr '\n' '|')"
geometry "$float"
xdotool mousemove $((WX + WW / 2)) $((WY + 8)) sleep 0.1 click --repeat 2 --delay 80 1
wait_until "$E2E_TIMEOUT" eval '! is_floating' || e2e_fail "a double click on MyBar's floating window" "MyBar docked again" "it still floats"
z_quit

[ -f "$layout" ] || e2e_fail "the layout file" "$layout" "no such file"
expect_eq "records in ZorBar.dat" 8000 "$(stat -c %s "$layout")"
expect_eq "the toolbar's name" "MyBar" "$(name_of 0)"
expect_eq "controls on MyBar" 2 "$(controls_of 0)"
hints="$(hint_of 0 0)|$(hint_of 0 1)"
[[ "$hints" == *"Create a new file"* ]] || e2e_fail "the dropped button" "a button \"Create a new file\"" "$hints"
cp "$layout" "$F/layout.first"
grep -A8 'TMainForm.MyBar' "$ZORVEK_REGISTRY" >"$F/position.first"
[ -s "$F/position.first" ] || e2e_fail "MyBar's position" "a section TMainForm.MyBar in the settings store" "none"
expect_eq "MyBar's saved status" '"Status"="0"' "$(grep '^"Status"=' "$F/position.first")"

# The next run builds MyBar from the file and writes the same toolbar back at exit.
z_start
z_quit
expect_same_file "ZorBar.dat after a restart" "$F/layout.first" "$layout"
grep -A8 'TMainForm.MyBar' "$ZORVEK_REGISTRY" >"$F/position.second"
expect_same_file "MyBar's position after a restart" "$F/position.first" "$F/position.second"
