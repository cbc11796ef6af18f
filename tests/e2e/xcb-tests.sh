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
filter=$(grep -v '^\s*#' "$here/xcb-tests.txt" | grep -v '^\s*$' | paste -sd:)
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$E2E_REPO/tests/common/lsan.supp:suppressions=$here/xcb-lsan.supp:print_suppressions=0"
unset UBSAN_OPTIONS
"$E2E_BIN" --gtest_filter="$filter" --gtest_brief=1
