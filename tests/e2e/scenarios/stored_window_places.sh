#!/usr/bin/env bash
# Stored window edges the windows cannot be used at (all zero, all INT_MIN, right before left,
# smaller than a window is usable at) count as none: the main window opens at its first start's
# size (600x450), and the Window Manager, File Tracker and results windows, open at the last exit,
# come back at their own size beside it rather than stacked at the screen's corner.
. "$(dirname "$0")/../lib.sh"
e2e_begin

z_start
z_quit # the store now holds every setting
cp "$ZORVEK_REGISTRY" "$F/store"

tools=('^Window Manager$' '^File Tracker$' '^Didoz Azizid Results$')

# store_edges LEFT TOP RIGHT BOTTOM (hexadecimal dwords): the same edges for the main window and
# every tool window, the three tool windows open.
store_edges() {
    sed -E -e 's/^"((WM|FT|PF|PC)?)LastX"=dword:[0-9a-f]+/"\1LastX"=dword:'"$1"'/' \
        -e 's/^"((WM|FT|PF|PC)?)LastY"=dword:[0-9a-f]+/"\1LastY"=dword:'"$2"'/' \
        -e 's/^"((WM|FT|PF|PC)?)LastCX"=dword:[0-9a-f]+/"\1LastCX"=dword:'"$3"'/' \
        -e 's/^"((WM|FT|PF|PC)?)LastCY"=dword:[0-9a-f]+/"\1LastCY"=dword:'"$4"'/' \
        -e 's/^"(WM|FT|PF)Visible"=dword:[0-9a-f]+/"\1Visible"=dword:00000001/' \
        "$F/store" >"$ZORVEK_REGISTRY"
    [ "$(grep -c "=dword:$1\$" "$ZORVEK_REGISTRY")" -ge 5 ] || e2e_fail "store set-up" "edges $*" "$(grep Last "$ZORVEK_REGISTRY")"
}

check_start() {
    local what=$1 t id places="" main
    z_start
    geometry "$MAINWIN"
    main="${WW}x$WH"
    expect_eq "main window size with $what" "600x450" "$main"
    for t in "${tools[@]}"; do
        id=$(expect_window "$t" "the tool window $t with $what")
        geometry "$id"
        [ "$WW" -ge 360 ] && [ "$WH" -ge 276 ] || e2e_fail "$t with $what" "at least 360x276" "${WW}x$WH"
        [[ " $places " == *" $WX,$WY "* ]] && e2e_fail "$t with $what" "a place of its own" "stacked at $WX,$WY over another: $places"
        places+=" $WX,$WY"
    done
    e2e_log "$what: main $main, tool windows at$places"
    z_quit
}

store_edges 00000000 00000000 00000000 00000000
check_start "edges of zero"
store_edges 80000000 80000000 80000000 80000000
check_start "edges of INT_MIN"
store_edges 000001f4 000001f4 00000064 00000064
check_start "right and bottom before left and top"
store_edges 00000064 00000064 0000008c 00000082
check_start "a 40x30 rectangle"
