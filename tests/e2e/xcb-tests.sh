#!/usr/bin/env bash
# Runs the window tests that depend on activation, focus or the window manager once more on the
# real X platform (xcb) under Xvfb with openbox, where the offscreen platform cannot show their
# faults. The suites are listed in xcb-tests.txt, one GoogleTest filter a line.
# Usage: xcb-tests.sh [path of zor_app_tests]
here=$(cd "$(dirname "$0")" && pwd)
E2E_BIN=${1:-$(cd "$here/../.." && pwd)/build-test/bin/zor_app_tests}
. "$here/lib.sh"
E2E_NAME=xcb-window-tests
e2e_begin
list=$(grep -v '^\s*#' "$here/xcb-tests.txt" | grep -v '^\s*$')
filter="$(grep -v '^-' <<<"$list" | paste -sd:)"
excluded="$(grep '^-' <<<"$list" | cut -c2- | paste -sd:)"
[ -n "$excluded" ] && filter+="-$excluded"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=1
# The sanitizer reads one suppressions file: the tests' own and the X platform's together.
cat "$E2E_REPO/tests/common/lsan.supp" "$here/xcb-lsan.supp" >"$W/lsan.supp"
export LSAN_OPTIONS="suppressions=$W/lsan.supp:print_suppressions=0"
unset UBSAN_OPTIONS
"$E2E_BIN" --gtest_filter="$filter" --gtest_brief=1
