#!/usr/bin/env bash
# View > Font through the menu keys, then Return alone: the dialog closes at once as by OK (its
# font part had vanished, leaving Color..., OK and Cancel, and the next Return opened the colour
# dialog). The same with the size typed into its size box. The letters typed next reach the
# document, which is checked byte for byte after a save.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'abc\r\ndef\r\n' >"$F/font.txt"
z_start "$F/font.txt"
z_doc 'font\.txt' "the document open"

# font_return NAME KEYS...: View > Font, the keys in its dialog, then Return.
font_return() {
    local name=$1 dlg
    shift
    activate "$MAINWIN"
    keys alt+v f
    dlg=$(expect_window '^Font$' "View > Font ($name)")
    activate "$dlg"
    [ $# -gt 0 ] && keys "$@"
    keys Return
    expect_no_window '^Font$' "the Font dialog closed by Return ($name)"
}

font_return "Return alone"
activate "$MAINWIN"
keys ctrl+Home
typetext X
# The size box takes the focus by a click only: its label's mnemonic ("&Size") reaches it.
font_return "a size typed" alt+s ctrl+a 1 4
activate "$MAINWIN"
keys Down Home
typetext Y
z_save "$F/font.txt" "Ctrl+S after the dialogs"
expect_bytes "the file after the dialogs" "$F/font.txt" 'Xabc\r\nYdef\r\n'
z_quit
