#!/usr/bin/env bash
# A second start while a copy runs: "zorvek32 fstab protocols", run in another folder, has the
# running copy open what a first start given those words opens: the joined name "fstab protocols"
# in the second start's folder, made when missing. A name that cannot be made is told, not dropped.
. "$(dirname "$0")/../lib.sh"
e2e_begin

mkdir -p "$F/etc"
printf 'fstab\n' >"$F/etc/fstab"
printf 'protocols\n' >"$F/etc/protocols"
z_start

# second_start WORDS...: a second process in $F/etc; it hands over and ends at once.
second_start() {
    e2e_step "second start: $*"
    local rc=0
    (cd "$F/etc" && timeout 30 "$E2E_BIN" "$@" >>"$W/second.log" 2>&1) || rc=$?
    [ $rc -eq 0 ] || e2e_fail "second start $*" "it ends with status 0" "$rc ($(tail -2 "$W/second.log"))"
}

second_start fstab protocols
wait_file "$F/etc/fstab protocols" "the joined name made by the running copy"
# The running copy opened it as the active document: typed text is saved there.
activate "$MAINWIN"
stamp=$(file_stamp "$F/etc/fstab protocols")
keys Z ctrl+s
wait_file_changed "$F/etc/fstab protocols" "$stamp" "Ctrl+S in the handed-over document"
grep -q Z "$F/etc/fstab protocols" || e2e_fail "the handed-over document" "Z saved in it" "$(bytes_of "$F/etc/fstab protocols")"
expect_eq "fstab" "fstab" "$(cat "$F/etc/fstab")"

# Two missing folder levels: the running copy says why it cannot make the file.
second_start no/such/notes.txt
box=$(expect_window '^Error creating ' "the running copy telling why it cannot make no/such/notes.txt")
activate "$box"
keys Return
expect_no_window '^Error creating ' "the message closed by Return"
[ -e "$F/etc/no" ] && e2e_fail "the refused name" "no folder made" "$F/etc/no"
z_quit
