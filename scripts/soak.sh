#!/usr/bin/env bash
# Runs the test phase of `make test` N times on one build and reports every failure of every run
# with its test's name, then "soak: N passed, M failed" (runs). With --load K, K busy loops per core
# run beside the tests the whole time, as on a shared, busy machine (--load alone: one per core);
# the loops end with the script however it ends. A failed run's end-to-end folders are kept beside
# its log (run-N-e2e). With --e2e "NAMES", each run is the named end-to-end scenarios alone (on both
# builds' editors, as make test runs them), to soak a few of them often. With --as-user [NAME], run
# as root, the builds are made as root and each run goes as the ordinary user NAME (default
# zorvek-soak, made a system user without a login or a home when there is none), as a user who
# is not root runs make test: a skip, a permission or a path that only root has fails there. For
# the runs the user owns the two build folders (the runs write their reports, logs and scenario
# folders there) and gets a private HOME and TMPDIR, and nothing else of root's environment; when
# the script ends, however it ends, the build folders go back to their owner and the private
# folders go.
# Usage: soak.sh N [--load [K]] [--e2e "NAMES"] [--as-user [NAME]]   (TEST_DIR: the build folder,
#        default build-test; RELEASE_TEST_DIR: the Release build folder, default build-release;
#        JOBS as make test)
set -u
usage() { echo "usage: $0 N [--load [K]] [--e2e \"NAMES\"] [--as-user [NAME]]" >&2; exit 2; }
runs=
load=0
only=
as_user=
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
        --as-user)
            as_user=zorvek-soak
            # A user's name, not a number (N) nor an option.
            if [ $# -gt 1 ] && [[ $2 =~ ^[a-z_][a-z0-9_-]*$ ]]; then
                as_user=$2
                shift
            fi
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

if [ -n "$as_user" ] && [ "$(id -u)" -ne 0 ]; then
    # Already an ordinary user: the runs go as this one.
    [ "$as_user" == "$(id -un)" ] || { echo "soak: --as-user $as_user needs root (or to be run as $as_user)" >&2; exit 2; }
    as_user=
fi

busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
    busy=()
}
# The build folders lent to the user, each with its owner before ("uid:gid folder"), and the user's
# private folder. Handing a folder back changes no mode: links are changed themselves, never what
# they point to (-h, and -R follows none), and a change of owner clears the set-user-ID and
# set-group-ID bits of the files the user made there, so none of them runs as root.
lent=()
private=
give_back() {
    local entry
    for entry in "${lent[@]}"; do chown -R -h "${entry%% *}" "${entry#* }"; done
    lent=()
    [ -n "$private" ] && rm -rf "$private"
    private=
}
trap 'stop_load; give_back' EXIT
trap 'exit 130' INT TERM

# One build, as make test makes it.
make --no-print-directory test-build TEST_DIR="$TEST_DIR" RELEASE_TEST_DIR="$RELEASE_TEST_DIR" || { echo "soak: the build failed"; exit 2; }
rm -rf "$logs"
mkdir -p "$logs"

# The runs as another user: the user, the folders the runs write, a private HOME and TMPDIR.
if [ -n "$as_user" ]; then
    if ! id -u "$as_user" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$as_user" ||
            { echo "soak: cannot make the user $as_user"; exit 2; }
        echo "soak: made the system user $as_user (no login, no home)"
    fi
    uid=$(id -u "$as_user")
    gid=$(id -g "$as_user")
    [ "$uid" -ne 0 ] || { echo "soak: $as_user is root"; exit 2; }
    as_other() { setpriv --reuid="$uid" --regid="$gid" --init-groups "$@"; }
    as_other test -r "$repo/scripts/test-phase.sh" -a -x "$repo/tests/e2e" ||
        { echo "soak: $as_user cannot read $repo (every folder above it must let others in)"; exit 2; }
    for dir in "$TEST_DIR" "$RELEASE_TEST_DIR"; do
        case $dir in /*) ;; *) dir=$repo/$dir ;; esac
        lent+=("$(stat -c %u:%g "$dir") $dir")
        chown -R -h "$uid:$gid" "$dir" || { echo "soak: cannot lend $dir to $as_user"; exit 2; }
    done
    private=$(mktemp -d "${TMPDIR:-/tmp}/zorvek-soak.XXXXXX")
    mkdir "$private/home" "$private/tmp"
    chown -R "$uid:$gid" "$private"
    chmod 700 "$private"
    # The X servers of the scenarios put their sockets here; a machine with X has it, root's.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    echo "soak: each run as $as_user (uid $uid)"
fi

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
        as_runner env E2E_BIN="$repo/$TEST_DIR/bin/zorvek32" E2E_RELEASE_BIN="$repo/$RELEASE_TEST_DIR/bin/zorvek32" \
            bash tests/e2e/run.sh $only
    else
        as_runner env JOBS="${JOBS:-$(nproc)}" bash scripts/test-phase.sh "$TEST_DIR" "$RELEASE_TEST_DIR"
    fi
}
# as_runner COMMAND...: as this user, or as the other user with an environment of its own: the
# private HOME and TMPDIR, the search path, the language, and the settings of the tests (E2E_*,
# JOBS); nothing of root's session (its XDG folders, display or bus).
as_runner() {
    if [ -z "$as_user" ]; then
        "$@"
        return
    fi
    local keep=(HOME="$private/home" TMPDIR="$private/tmp" USER="$as_user" LOGNAME="$as_user" PATH="$PATH"
        LANG="${LANG:-C.UTF-8}") name
    for name in $(compgen -e); do
        [[ $name == E2E_* ]] && keep+=("$name=${!name}")
    done
    as_other env -i "${keep[@]}" "$@"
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
