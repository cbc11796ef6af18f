#!/usr/bin/env bash
# The test phase of `make test` on the builds made before: the layer check, the unit and window
# tests (ctest, offscreen) of the sanitizer build and again of the Release build, the window tests
# on the real X platform, the end-to-end scenarios, and the list of every skipped test case with
# its reason (a skip that tests/skips.txt does not allow in its run fails the phase). Every step
# runs, so that one report shows all; the script fails when any step failed and names each failed
# step on a line of its own ("test phase: FAILED <step> (status N)").
# Usage: test-phase.sh [build folder, default build-test] [Release build folder, default
#        $RELEASE_TEST_DIR or build-release]   JOBS: parallel tests (default: cores)
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
dir=${1:-build-test}
case $dir in /*) ;; *) dir=$repo/$dir ;; esac
release=${2:-${RELEASE_TEST_DIR:-build-release}}
case $release in /*) ;; *) release=$repo/$release ;; esac
jobs=${JOBS:-$(nproc)}

status=0
step() {
    local name=$1 rc=0
    shift
    "$@" || rc=$?
    if [ $rc -ne 0 ]; then
        echo "test phase: FAILED $name (status $rc)"
        status=1
    fi
}
# Every suite writes its report below its program's build folder (gtest-reports); the reports of
# an earlier run go first, so that the skips listed are this run's.
ctest_step() {
    [ -f "$1/CTestTestfile.cmake" ] || { echo "no test build in $1"; return 1; }
    find "$1" -type d -name gtest-reports -prune -exec rm -rf {} +
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
}
xcb_report=$dir/xcb-gtest-report.xml

step layers bash scripts/check_layers.sh
step ctest ctest_step "$dir"
step ctest-release ctest_step "$release"
rm -f "$xcb_report"
# The window tests on X run beside the scenarios: both spend much of their time waiting on X
# servers of their own, and the one test program alone would leave all cores but one idle. Its
# report follows the scenarios'.
xcb_log=$dir/xcb-window-tests.log
env GTEST_OUTPUT="xml:$xcb_report" bash tests/e2e/xcb-tests.sh "$dir/bin/zor_app_tests" >"$xcb_log" 2>&1 &
xcb_pid=$!
step e2e env E2E_BIN="$dir/bin/zorvek32" E2E_RELEASE_BIN="$release/bin/zorvek32" bash tests/e2e/run.sh
waited() {
    local rc=0
    wait "$1" || rc=$?
    cat "$2"
    return $rc
}
step xcb-window-tests waited "$xcb_pid" "$xcb_log"
step skips python3 scripts/check_skips.py tests/skips.txt ctest="$dir/tests" ctest-release="$release/tests" \
    xcb="$xcb_report"
exit $status
