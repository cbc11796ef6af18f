#!/usr/bin/env bash
# Tools > Configuration closed with OK and nothing changed leaves the settings store as it was.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'text\r\n' >"$F/a.txt"
# Two plain runs first, so the store holds everything a run writes.
z_start "$F/a.txt"
z_quit
z_start
z_quit
cp "$ZORVEK_REGISTRY" "$F/store.before"

z_start
keys alt+o
keys i
dlg=$(expect_window '^Configuration$' "Tools > Configuration")
activate "$dlg"
keys Return
expect_no_window '^Configuration$' "the configuration dialog closed by OK"
z_quit
expect_same_file "the settings store after Configuration > OK" "$F/store.before" "$ZORVEK_REGISTRY"
