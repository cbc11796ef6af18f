#!/usr/bin/env bash
# Tools > Configuration closed with OK and nothing changed keeps every setting. The first OK of a
# configuration also stores every event sound binding (empty ones too) and the file masks in the
# order the dialog lists them; from then on OK with nothing changed leaves the store byte for byte.
. "$(dirname "$0")/../lib.sh"
e2e_begin

printf 'text\r\n' >"$F/a.txt"
# Two plain runs first, so the store holds everything a run writes.
z_start "$F/a.txt"
z_quit
z_start
z_quit
cp "$ZORVEK_REGISTRY" "$F/store.before"

config_ok() {
    z_start
    keys alt+o
    keys i
    local dlg
    dlg=$(expect_window '^Configuration$' "Tools > Configuration")
    activate "$dlg"
    keys Return
    expect_no_window '^Configuration$' "the configuration dialog closed by OK"
    z_quit
}

# The settings with their values, the masks as a set of pairs, without the empty sound bindings.
settings_of() {
    grep -v -E '^"Sound[0-9]+"=""$' "$1" | grep -v -E '^\[.*\\Sounds\]$' |
        sed -E '/^"DefaultFileMask"=/{s/^"DefaultFileMask"="//;s/"$//;s/\xc3\xa3/\n/g;}' | sort
}

config_ok
settings_of "$F/store.before" >"$F/settings.before"
settings_of "$ZORVEK_REGISTRY" >"$F/settings.first"
expect_same_file "the settings after the first Configuration > OK" "$F/settings.before" "$F/settings.first"
cp "$ZORVEK_REGISTRY" "$F/store.first"

config_ok
expect_same_file "the settings store after Configuration > OK" "$F/store.first" "$ZORVEK_REGISTRY"
