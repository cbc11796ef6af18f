#!/usr/bin/env bash
# The test phase of `make test` on a build made before: the layer check, the unit and window tests
# (ctest, offscreen), the window tests on the real X platform and the end-to-end scenarios. Every
# step runs, so that one report shows all; the script fails when any step failed and names each
# failed step on a line of its own ("test phase: FAILED <step> (status N)").
# Usage: test-phase.sh [build folder, default build-test]   JOBS: parallel tests (default: cores)
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
dir=${1:-build-test}
case $dir in /*) ;; *) dir=$repo/$dir ;; esac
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
ctest_step() { (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"); }

step layers bash scripts/check_layers.sh
step ctest ctest_step
step xcb-window-tests bash tests/e2e/xcb-tests.sh "$dir/bin/zor_app_tests"
step e2e env E2E_BIN="$dir/bin/zorvek32" bash tests/e2e/run.sh
exit $status
