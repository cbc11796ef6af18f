#!/usr/bin/env bash
# Runs the test phase of `make test` N times on one build and reports every failure of every run
# with its test's name, then "soak: N passed, M failed" (runs). With --load K, K busy loops per core
# run beside the tests the whole time, as on a shared, busy machine (--load alone: one per core);
# the loops end with the script however it ends. A failed run's end-to-end folders are kept beside
# its log (run-N-e2e). With --e2e "NAMES", each run is the named end-to-end scenarios alone (on both
# builds' editors, as make test runs them), to soak a few of them often.
# Usage: soak.sh N [--load [K]] [--e2e "NAMES"]   (TEST_DIR: the build folder, default build-test;
#        RELEASE_TEST_DIR: the Release build folder, default build-release; JOBS as make test)
set -u
usage() { echo "usage: $0 N [--load [K]] [--e2e \"NAMES\"]" >&2; exit 2; }
runs=
load=0
only=
while [ $# -gt 0 ]; do
    case $1 in
        --load)
            load=1
            # A number right after --load is the loops per core; N comes first.
            if [ -n "$runs" ] && [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then
                load=$2
                shift
            fi
            ;;
        --e2e)
            [ $# -gt 1 ] && [ -n "$2" ] || usage
            only=$2
            shift
            ;;
        *[!0-9]* | '') usage ;;
        *) [ -z "$runs" ] || usage; runs=$1 ;;
    esac
    shift
done
[ -n "$runs" ] && [ "$runs" -gt 0 ] && [ "$load" -ge 0 ] || usage

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
TEST_DIR=${TEST_DIR:-build-test}
RELEASE_TEST_DIR=${RELEASE_TEST_DIR:-build-release}
logs="$repo/$TEST_DIR/soak"

busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
    busy=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM

# One build, as make test makes it.
make --no-print-directory test-build TEST_DIR="$TEST_DIR" RELEASE_TEST_DIR="$RELEASE_TEST_DIR" || { echo "soak: the build failed"; exit 2; }
rm -rf "$logs"
mkdir -p "$logs"

if [ "$load" -gt 0 ]; then
    for ((i = 0; i < $(nproc) * load; i++)); do
        bash -c 'while :; do :; done' &
        busy+=($!)
    done
    echo "soak: ${#busy[@]} busy loops running beside the tests ($load per core)"
fi

# The names of what failed in one run's log: ctest's failed tests, GoogleTest's failed tests (the
# window tests on X), failed scenarios and failed steps.
failures_of() {
    sed -n -E -e 's/^[[:space:]]*[0-9]+ - ([^ ]+) \((.*)\)$/ctest \1 (\2)/p' \
        -e 's/^\[  FAILED  \] ([A-Za-z0-9_/.]+)(, where .*| \([0-9]+ ms\))?$/test \1/p' \
        -e 's/^e2e FAIL ([^ ]+).*$/e2e \1/p' \
        -e 's/^test phase: FAILED (.*)$/step \1/p' "$1" | awk '!seen[$0]++'
}

# A failed scenario's log shows each of its steps with its time (a soak looks for rare faults).
export E2E_TRACE=${E2E_TRACE:-1}

# One run: the test phase of make test, or the chosen scenarios alone.
one_run() {
    if [ -n "$only" ]; then
        # shellcheck disable=SC2086 # the names are words
        E2E_BIN="$repo/$TEST_DIR/bin/zorvek32" E2E_RELEASE_BIN="$repo/$RELEASE_TEST_DIR/bin/zorvek32" \
            bash tests/e2e/run.sh $only
    else
        JOBS=${JOBS:-$(nproc)} bash scripts/test-phase.sh "$TEST_DIR" "$RELEASE_TEST_DIR"
    fi
}

passed=0
failed=0
for ((run = 1; run <= runs; run++)); do
    log="$logs/run-$run.log"
    start=$(date +%s)
    if one_run >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "soak run $run/$runs: passed ($(($(date +%s) - start))s)"
    else
        failed=$((failed + 1))
        # The scenarios' folders and screenshots, before the next run writes over them.
        [ -d "$repo/$TEST_DIR/e2e" ] && cp -a "$repo/$TEST_DIR/e2e" "$logs/run-$run-e2e"
        echo "soak run $run/$runs: FAILED ($(($(date +%s) - start))s, log: $log)"
        failures_of "$log" | sed 's/^/    /'
    fi
done
echo "soak: $passed passed, $failed failed"
[ $failed -eq 0 ]
