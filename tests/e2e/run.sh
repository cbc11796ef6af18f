#!/usr/bin/env bash
# Runs the end-to-end scenarios (tests/e2e/scenarios/*.sh, or those named on the command line),
# several at a time, each on its own X server, and prints one closing line:
#   e2e: N passed, M failed, K skipped
# Exits non-zero when any scenario failed. A scenario listed in pending.txt (a known fault still
# open) that fails is counted as skipped, with its reason.
#
# E2E_BIN: the editor to drive (default build-test/bin/zorvek32); E2E_RELEASE_BIN: the Release
# build's editor, for the scenarios about what users' builds do that the sanitizers change (default
# build-release/bin/zorvek32); E2E_JOBS: scenarios at once
# (default: the number of cores, at least 2, at most 6); E2E_LIMIT: seconds one scenario may take,
# unless it asks for more (e2e_time_limit in lib.sh: a scenario whose work grows with the pace it
# measures on this machine asks for the time that pace needs).
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
export E2E_BIN=${E2E_BIN:-$repo/build-test/bin/zorvek32}
export E2E_OUT=${E2E_OUT:-$(dirname "$(dirname "$E2E_BIN")")/e2e}
jobs=${E2E_JOBS:-$(nproc)}
((jobs < 2)) && jobs=2
((jobs > 6)) && jobs=6
limit=${E2E_LIMIT:-300}

for tool in Xvfb openbox xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done
[ -x "$E2E_BIN" ] || { echo "e2e: no editor at $E2E_BIN" >&2; exit 2; }

if [ $# -gt 0 ]; then
    scenarios=()
    for s in "$@"; do scenarios+=("$here/scenarios/$(basename "$s" .sh).sh"); done
else
    scenarios=("$here"/scenarios/*.sh)
fi

mkdir -p "$E2E_OUT"
results="$E2E_OUT/results"
rm -rf "$results"
mkdir -p "$results"

# allowed NAME: the seconds the scenario may take: the limit, or more when it asked for more.
allowed() {
    local asked
    asked=$(cat "$E2E_LIMITS/$1" 2>/dev/null)
    [[ $asked =~ ^[0-9]+$ ]] && [ "$asked" -gt "$limit" ] && echo "$asked" || echo "$limit"
}

# The scenario runs in a process group of its own (its X server, window manager and editor with it),
# watched once a second against its allowed time; past it the whole group is ended.
run_one() {
    local script=$1 name start rc pid ended n
    name=$(basename "$script" .sh)
    start=$(date +%s)
    rm -f "$E2E_LIMITS/$name"
    setsid bash "$script" >"$results/$name.log" 2>&1 &
    pid=$!
    rc=
    while kill -0 "$pid" 2>/dev/null; do
        if [ $(($(date +%s) - start)) -ge "$(allowed "$name")" ]; then
            kill -TERM -- "-$pid" 2>/dev/null
            for ((n = 0; n < 50; n++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -KILL -- "-$pid" 2>/dev/null
            rc=124
            break
        fi
        sleep 1
    done
    wait "$pid"
    ended=$?
    [ -z "$rc" ] && rc=$ended
    [ $rc -eq 124 ] && echo "FAIL $name: time limit: expected the end within $(allowed "$name")s, found it still running" >>"$results/$name.log"
    echo "$rc $(($(date +%s) - start))" >"$results/$name.rc"
    if [ $rc -eq 0 ]; then
        echo "e2e PASS $name ($(($(date +%s) - start))s)"
    else
        echo "e2e FAIL $name ($(($(date +%s) - start))s)"
        sed 's/^/    /' "$results/$name.log"
    fi
}
export -f run_one allowed
export results limit
export E2E_LIMITS=$results/limits
mkdir -p "$E2E_LIMITS"

printf '%s\n' "${scenarios[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

pending_reason() { grep -E "^$1[[:space:]]" "$here/pending.txt" 2>/dev/null | sed -E 's/^[^[:space:]]+[[:space:]]+//'; }

passed=0
failed=0
skipped=0
for s in "${scenarios[@]}"; do
    name=$(basename "$s" .sh)
    reason=$(pending_reason "$name")
    if [ -f "$results/$name.rc" ] && [ "$(cut -d' ' -f1 "$results/$name.rc")" == 0 ]; then
        passed=$((passed + 1))
        [ -n "$reason" ] && echo "e2e $name now passes: take it out of tests/e2e/pending.txt"
    elif [ -n "$reason" ]; then
        skipped=$((skipped + 1))
        echo "e2e PENDING $name: $reason"
    else
        failed=$((failed + 1))
        failures+=" $name"
    fi
done
[ $failed -gt 0 ] && echo "e2e failed:${failures}; logs and screenshots in $E2E_OUT"
echo "e2e: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
