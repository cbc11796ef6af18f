# Shared routines of the end-to-end scenarios. A scenario sources this file, calls e2e_begin, then
# drives the editor with real X input (xdotool through XTEST) and checks what a user can see:
# files on disk, the settings store, window captions.
#
# Each scenario gets its own X server (Xvfb on a display number the server picks itself), its own
# window manager (openbox) and its own HOME, XDG folders, registry store, data folder and
# single-instance key, so scenarios can run side by side.
#
# Environment: E2E_BIN (the editor, default <build>/bin/zorvek32), E2E_OUT (where each scenario keeps
# its folder, logs and failure screenshot, default <build>/e2e), E2E_TIMEOUT (seconds a wait may
# take, default 30).

set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_REPO=$(cd "$E2E_DIR/../.." && pwd)
E2E_BIN=${E2E_BIN:-$E2E_REPO/build-test/bin/zorvek32}
E2E_OUT=${E2E_OUT:-$(dirname "$(dirname "$E2E_BIN")")/e2e}
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
E2E_NAME=$(basename "$0" .sh)
MAIN_CAPTION='^Zorvek Edit'

ZPID=
ZRUN=0
XVFB_PID=
WM_PID=

# ---- reporting -----------------------------------------------------------------------------------

e2e_log() { printf '[%s %s] %s\n' "$E2E_NAME" "$(date +%T.%N | cut -c1-12)" "$*" >&2; }
# With E2E_TRACE set, every input and wait is logged with its time.
e2e_step() { [ -z "${E2E_TRACE:-}" ] || e2e_log "$*"; }

e2e_shot() {
    local file="$E2E_OUT/$E2E_NAME-${1:-fail}.png"
    import -display "$DISPLAY" -window root "$file" 2>/dev/null && e2e_log "screenshot: $file"
}

# e2e_fail WHAT EXPECTED FOUND: stops the scenario with one clear line and a screenshot.
e2e_fail() {
    printf 'FAIL %s: %s: expected %s, found %s\n' "$E2E_NAME" "$1" "$2" "$3" >&2
    [ -n "${DISPLAY:-}" ] && e2e_shot fail
    # Called inside $(...), the exit alone would only leave the subshell.
    [ "$BASHPID" != "$$" ] && kill -USR1 $$
    exit 1
}

# expect_eq WHAT EXPECTED FOUND
expect_eq() { [ "$2" == "$3" ] || e2e_fail "$1" "\"$2\"" "\"$3\""; }

# expect_same_file WHAT EXPECTED_FILE FOUND_FILE: byte-identical files.
expect_same_file() {
    [ -f "$3" ] || e2e_fail "$1" "file $3" "no such file"
    if ! cmp -s "$2" "$3"; then
        local diffs
        diffs=$(cmp "$2" "$3" 2>&1 | head -1)
        cp "$3" "$E2E_OUT/$E2E_NAME-found.bin" 2>/dev/null
        e2e_fail "$1" "the same bytes as $(basename "$2") ($(stat -c %s "$2") bytes)" \
            "$(stat -c %s "$3") bytes; $diffs"
    fi
}

# e2e_time_limit SECONDS: the whole scenario may take this long from its start (run.sh ends a
# scenario past its limit, E2E_LIMIT, unless it asked for more). For a scenario whose work follows
# the pace it measured on this machine: a busy machine needs more time for the same steps.
e2e_time_limit() {
    e2e_log "asks for ${1}s in all"
    [ -n "${E2E_LIMITS:-}" ] && [ -d "$E2E_LIMITS" ] && echo "$1" >"$E2E_LIMITS/$E2E_NAME"
    return 0
}

# ---- set-up and tear-down ------------------------------------------------------------------------

# e2e_use_release_editor: the scenario drives the Release build's editor, for what the sanitizers
# change (their heap is their own, and they slow a large command tenfold): its waits for a large
# command are SLOW_WAIT seconds, three of them within the time it asks for.
e2e_use_release_editor() {
    E2E_BIN=${E2E_RELEASE_BIN:-$E2E_REPO/build-release/bin/zorvek32}
    [ -x "$E2E_BIN" ] || e2e_fail "set-up" "the Release build's editor at $E2E_BIN" "nothing"
    SLOW_WAIT=300
    e2e_time_limit $((3 * SLOW_WAIT + 120))
}

e2e_begin() {
    [ -x "$E2E_BIN" ] || e2e_fail "set-up" "the editor at $E2E_BIN" "nothing"
    W="$E2E_OUT/$E2E_NAME"
    rm -rf "$W" "$E2E_OUT/$E2E_NAME-"*.png
    mkdir -p "$W"/{home,config,data,cache,runtime,zhome,windir,files}
    chmod 700 "$W/runtime"
    export HOME="$W/home" XDG_CONFIG_HOME="$W/config" XDG_DATA_HOME="$W/data" XDG_CACHE_HOME="$W/cache"
    export XDG_RUNTIME_DIR="$W/runtime" XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share
    export ZORVEK_HOME="$W/zhome" ZORVEK_REGISTRY="$W/config/ZorvekEdit32.reg" ZORVEK_WINDIR="$W/windir"
    export ZORVEK_INSTANCE_KEY="zorvek-e2e-$$-$E2E_NAME" ZORVEK_THESAURUS="$W/none.idx"
    export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1 QT_LOGGING_RULES='qt.qpa.*=false'
    # Traced, the editor logs what became of each key and click beside the scenario's folder.
    if [ -n "${E2E_TRACE:-}" ]; then
        export ZORVEK_INPUT_TRACE="$W/input.log"
    else
        unset ZORVEK_INPUT_TRACE
    fi
    unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    # The leak checker runs when the editor ends by itself: memory the program lost while the
    # scenario drove it fails the scenario, as a crash or corruption does. What the X platform, the
    # font configuration and the system libraries keep until the process ends is theirs: the unit
    # tests' suppressions and the X platform's together.
    cat "$E2E_REPO/tests/common/lsan.supp" "$E2E_DIR/xcb-lsan.supp" >"$W/lsan.supp"
    # The sanitizers share one report file a process (the last log_path read wins): reports are told
    # apart by what they say.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:log_path=$W/sanitizer"
    export LSAN_OPTIONS="suppressions=$W/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:log_path=$W/sanitizer"
    CFG="$ZORVEK_HOME/ZORVEK"
    # A configuration's first run opens the shipped README.TXT; the scenarios start from a
    # configuration that has run before (its toolbar layout file exists, empty).
    mkdir -p "$CFG"
    : >"$CFG/ZorBar.dat"
    F="$W/files"
    trap e2e_end EXIT
    trap 'exit 1' USR1
    e2e_xserver
}

e2e_xserver() {
    local fifo="$W/displayfd"
    # No auto-repeat (-r): on a busy machine xdotool may take longer between a key's press and its
    # release than the server waits before repeating it, and a path typed would come out with a
    # letter doubled. A scenario about auto-repeat sets E2E_AUTOREPEAT to have it.
    local repeat=-r
    [ -n "${E2E_AUTOREPEAT:-}" ] && repeat=r
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$repeat" 3>"$fifo" 2>"$W/xvfb.log" &
    XVFB_PID=$!
    local n
    for ((n = 0; n < 100; n++)); do
        [ -s "$fifo" ] && break
        sleep 0.05
    done
    [ -s "$fifo" ] || e2e_fail "X server" "a display number" "none ($(tail -1 "$W/xvfb.log"))"
    export DISPLAY=":$(head -1 "$fifo")"
    openbox --sm-disable >"$W/openbox.log" 2>&1 &
    WM_PID=$!
    export ZORVEK_TEST_WM_PID=$WM_PID # window tests that make the window manager fall behind
    for ((n = 0; n < 100; n++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    e2e_fail "window manager" "openbox running" "no window manager"
}

# busy_start N: N busy loops beside the scenario, so that the editor and the window manager fall
# behind the keys; each has a bounded life, and busy_stop (or the scenario's end, however it ends)
# ends them.
BUSY=()
busy_start() {
    local i
    for ((i = 0; i < $1; i++)); do
        timeout 300 sh -c 'while :; do :; done' &
        BUSY+=($!)
    done
}
busy_stop() {
    [ ${#BUSY[@]} -eq 0 ] && return 0
    kill "${BUSY[@]}" 2>/dev/null
    wait "${BUSY[@]}" 2>/dev/null
    BUSY=()
}

e2e_end() {
    local rc=$?
    busy_stop
    if [ -n "$ZPID" ] && kill -0 "$ZPID" 2>/dev/null; then
        [ $rc -eq 0 ] && { e2e_shot fail; printf 'FAIL %s: the editor was still running at the end\n' "$E2E_NAME" >&2; rc=1; }
        kill "$ZPID" 2>/dev/null
        sleep 0.5
        kill -9 "$ZPID" 2>/dev/null
    fi
    # Large generated files go whatever the outcome.
    [ -n "${E2E_SCRATCH:-}" ] && rm -f $E2E_SCRATCH
    # (A window manager a scenario stopped ends as well.)
    [ -n "$WM_PID" ] && { kill "$WM_PID"; kill -CONT "$WM_PID"; } 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    exit $rc
}

# frame_extents ID WHAT: waits until the window manager has framed the window (it sets the frame's
# extents then, which may be after the window shows) and sets FL FR FT FB, the frame around the
# client (left right top bottom).
has_frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
frame_extents() {
    local e
    wait_until "$E2E_TIMEOUT" has_frame_extents "$1" ||
        e2e_fail "$2" "the window manager's frame extents" "$(xprop -id "$1" _NET_FRAME_EXTENTS)"
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -e 's/^.*= //' -e 's/,//g')
    read -r FL FR FT FB <<<"$e"
}

# expect_no_min_max ID WHAT: the window asks the window manager for neither minimizing nor
# maximizing (its Motif hints name the functions it allows, without those two, and decorations
# without their buttons). (openbox offers minimizing on every dialog whatever it asks for; other
# window managers follow the hints.)
expect_no_min_max() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null)
    read -r flags functions decorations <<<"$(sed -n -e 's/^.*= //' -e 's/,//gp' <<<"$hints")"
    [ -n "$decorations" ] || e2e_fail "$2: the functions it allows" "Motif hints" "\"$hints\""
    # Flags: 1 functions given, 2 decorations given. Functions: 1 all, 8 minimize, 16 maximize.
    # Decorations: 1 all, 32 minimize button, 64 maximize button.
    ((flags & 1)) && ! ((functions & (1 | 8 | 16))) ||
        e2e_fail "$2: the functions it allows" "neither minimizing nor maximizing" "\"$hints\""
    ((flags & 2)) && ! ((decorations & (1 | 32 | 64))) ||
        e2e_fail "$2: the buttons it asks for" "no minimize or maximize button" "\"$hints\""
}

# is_viewable ID: the window is mapped and shown (not minimized, nor under a minimized parent).
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# menus_settled: counts the windows mapped now, with no menu open; from then on menu_open and
# menu_closed tell whether a menu's pop-up (one window more) is mapped.
mapped_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
menus_settled() { MENU_BASE=$(mapped_windows); }
menu_open() { [ "$(mapped_windows)" -gt "$MENU_BASE" ]; }
menu_closed() { [ "$(mapped_windows)" -eq "$MENU_BASE" ]; }

# ---- the editor ----------------------------------------------------------------------------------

# z_start [ARGS...]: starts the editor and waits for its main window.
z_start() {
    z_launch "$@"
    activate "$MAINWIN"
}

# z_launch ARGS: z_start without the activation, for a start that shows a modal message box.
z_launch() {
    ZRUN=$((ZRUN + 1))
    ZLOG="$W/zorvek.$ZRUN.log"
    "$E2E_BIN" "$@" >"$ZLOG" 2>&1 &
    ZPID=$!
    MAINWIN=$(wait_window "$MAIN_CAPTION" 60) || e2e_fail "start" "the main window" "none"
    # The start-up work runs at the first show and paint; wait until the splash is gone.
    wait_until 30 "splash_gone" || e2e_fail "start" "the splash window to close" "it stayed"
    windows_settle
}

# windows_settle: waits until no window comes or goes for half a second (at most 5 s), so that
# tool windows shown at the first paint do not take the focus after the next activation.
windows_settle() {
    local last now end stable
    end=$(deadline_in 5)
    last=$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort | tr '\n' ' ')
    stable=$(deadline_in 0)
    while before "$end"; do
        sleep 0.1
        now=$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort | tr '\n' ' ')
        if [ "$now" != "$last" ]; then
            last=$now
            stable=${EPOCHREALTIME/./}
        elif [ $((${EPOCHREALTIME/./} - stable)) -ge 500000 ]; then
            return 0
        fi
    done
}

splash_gone() { [ -z "$(splash_ids)" ]; }
splash_ids() {
    local id
    for id in $(xdotool search --onlyvisible --classname 'zorvek32' 2>/dev/null); do
        [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] && echo "$id"
    done
}

# z_quit: File > Exit through its key (Alt+X) and waits for the process to end cleanly.
z_quit() {
    activate "$MAINWIN"
    xdotool key alt+x
    z_wait_exit
}

# z_wait_exit: the process must end by itself, with status 0 and no sanitizer report.
z_wait_exit() {
    wait_until "$E2E_TIMEOUT" z_ended || true
    if kill -0 "$ZPID" 2>/dev/null; then
        z_dump_stacks
        e2e_fail "exit" "the editor to end" "it still runs; windows: $(window_names | tr '\n' '|'); X focus: $(xdotool getwindowfocus 2>/dev/null), active: $(xdotool getactivewindow 2>/dev/null), main: $MAINWIN"
    fi
    local rc=0
    wait "$ZPID" || rc=$?
    ZPID=
    z_check_sanitizers
    [ $rc -eq 0 ] || e2e_fail "exit" "exit status 0" "$rc (log: $ZLOG)"
}

# An address or leak report fails the scenario; an undefined-behaviour report alone is logged.
z_check_sanitizers() {
    local f
    for f in "$W"/sanitizer.*; do
        [ -e "$f" ] || continue
        if grep -q 'ERROR: [A-Za-z]*Sanitizer' "$f"; then
            cat "$f" >&2
            e2e_fail "sanitizer" "no report" "$(grep -m1 'ERROR: [A-Za-z]*Sanitizer' "$f")"
        fi
        e2e_log "undefined-behaviour report (not fatal): $(grep -m1 'runtime error' "$f")"
    done
}

z_ended() { ! kill -0 "$ZPID" 2>/dev/null; }

# z_dump_stacks: where every thread of an editor that does not end is waiting, beside the log
# (with gdb, where it is installed).
z_dump_stacks() {
    command -v gdb >/dev/null || return 0
    local file="$E2E_OUT/$E2E_NAME-stacks.txt"
    timeout 60 gdb -batch -nx -p "$ZPID" -ex "thread apply all bt" >"$file" 2>&1 && e2e_log "threads' stacks: $file"
}

# z_alive: the editor must still run (a crash shows here).
z_alive() {
    kill -0 "$ZPID" 2>/dev/null || { z_check_sanitizers; e2e_fail "${1:-running}" "the editor running" "it ended (log: $ZLOG)"; }
}

# ---- windows -------------------------------------------------------------------------------------

window_names() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id" 2>/dev/null
    done
}

# Deadlines are kept in microseconds of the wall clock: a poll may itself take a while.
deadline_in() { echo $((${EPOCHREALTIME/./} + $1 * 1000000)); }
before() { [ "${EPOCHREALTIME/./}" -lt "$1" ]; }

# wait_until SECONDS COMMAND...: polls the command every 50 ms.
wait_until() {
    local end
    end=$(deadline_in "$1")
    shift
    while :; do
        "$@" && return 0
        before "$end" || return 1
        sleep 0.05
    done
}

# find_window REGEX: the id of the last visible window whose caption matches, or nothing.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }

# wait_window REGEX [SECONDS]: prints the window's id once it is shown.
wait_window() {
    local end id
    end=$(deadline_in "${2:-$E2E_TIMEOUT}")
    while :; do
        id=$(find_window "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        before "$end" || return 1
        sleep 0.05
    done
}

# expect_window REGEX WHAT: waits for the window or fails naming what was there instead.
expect_window() {
    e2e_step "expect window $1"
    local id
    id=$(wait_window "$1" "${3:-$E2E_TIMEOUT}") || e2e_fail "$2" "a window \"$1\"" "windows: $(window_names | tr '\n' '|')"
    echo "$id"
}

# wait_no_window REGEX [SECONDS]
wait_no_window() {
    wait_until "${2:-$E2E_TIMEOUT}" no_window "$1"
}
no_window() { [ -z "$(find_window "$1")" ]; }

expect_no_window() {
    wait_no_window "$1" "${3:-$E2E_TIMEOUT}" || e2e_fail "$2" "no window \"$1\"" "it is shown"
}

# stays_away REGEX SECONDS WHAT: the window must not show during the whole time.
stays_away() {
    e2e_step "watch that \"$1\" stays away for $2 s"
    local end
    end=$(deadline_in "$2")
    while before "$end"; do
        [ -n "$(find_window "$1")" ] && e2e_fail "$3" "no window \"$1\"" "it came up again"
        sleep 0.05
    done
}

# activate ID: asks the window manager to activate the window (as a click on it does) and waits
# until it names the window active; a window that cannot be activated fails the scenario, since
# keys typed next would reach another window.
activate() {
    e2e_step "activate $1"
    is_active "$1" && return 0
    # The request alone: xdotool's own --sync has no deadline.
    xdotool windowactivate "$1" 2>/dev/null
    wait_until "$E2E_TIMEOUT" is_active "$1" && return 0
    local now
    now=$(xdotool getactivewindow 2>/dev/null)
    e2e_fail "activating a window" "window $1 \"$(caption_of "$1")\" active" \
        "${now:-none} \"$(caption_of "$now" 2>/dev/null)\" active; windows: $(window_names | tr '\n' '|')"
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]; }

# caption_of ID
caption_of() { xdotool getwindowname "$1" 2>/dev/null; }

# wait_caption ID REGEX WHAT: the window's caption must come to match.
wait_caption() {
    wait_until "$E2E_TIMEOUT" caption_matches "$1" "$2" || e2e_fail "$3" "caption matching \"$2\"" "\"$(caption_of "$1")\""
}
caption_matches() { [[ "$(caption_of "$1")" =~ $2 ]]; }

# geometry ID: sets WX WY WW WH (position of the client area on the screen, and size). xdotool's
# own geometry adds the window manager's frame offset to the position once more; xwininfo's
# absolute corner is where the client is.
geometry() {
    eval "$(xwininfo -id "$1" | sed -n -e 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\)$/WX=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\)$/WY=\1/p' -e 's/^ *Width: *\([0-9]*\)$/WW=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)$/WH=\1/p')"
}

# ---- input ---------------------------------------------------------------------------------------

keys() { e2e_step "keys $*"; xdotool key --delay 30 "$@"; }
typetext() { e2e_step "type $1"; xdotool type --delay 8 -- "$1"; }

# click_at ID X Y [BUTTON]: a click at a point of the window's client area.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click "${4:-1}"
}
dclick_at() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click --repeat 2 --delay 80 "${4:-1}"
}

# dclick_now X Y: a left double click at a point of the screen, the pointer's move and the four
# button events written to the X server at once (XTEST through libXtst, one flush): the server
# stamps them together, whatever the machine's load.
dclick_now() {
    "$E2E_PYTHON" - "$1" "$2" <<'PYEOF'
import ctypes, sys
from ctypes import c_char_p, c_int, c_uint, c_ulong, c_void_p
x = ctypes.CDLL("libX11.so.6")
t = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XFlush.argtypes = [c_void_p]
x.XSync.argtypes = [c_void_p, c_int]
x.XCloseDisplay.argtypes = [c_void_p]
t.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
t.XTestFakeButtonEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
ok = t.XTestFakeMotionEvent(d, -1, int(sys.argv[1]), int(sys.argv[2]), 0)
for press in (1, 0, 1, 0):
    ok = ok and t.XTestFakeButtonEvent(d, 1, press, 0)
x.XSync(d, 0)
x.XCloseDisplay(d)
sys.exit(0 if ok else 1)
PYEOF
}

# drag ID X1 Y1 X2 Y2: left button pressed at one point of the window, released at another
# (screen coordinates are worked out from the window's place), moving in steps like a hand.
drag() {
    geometry "$1"
    local x1=$((WX + $2)) y1=$((WY + $3)) x2=$((WX + $4)) y2=$((WY + $5)) i
    xdotool mousemove "$x1" "$y1" sleep 0.05 mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x1 + (x2 - x1) * i / 10)) $((y1 + (y2 - y1) * i / 10)) sleep 0.03
    done
    xdotool sleep 0.05 mouseup 1
}

# ---- files ---------------------------------------------------------------------------------------

# wait_file PATH WHAT: the file must come to exist.
wait_file() {
    e2e_step "wait for file $1"
    wait_until "$E2E_TIMEOUT" test -e "$1" || e2e_fail "$2" "file $1" "no such file"
}

# wait_file_changed PATH STAMP WHAT: the file's modification time must move past STAMP.
wait_file_changed() {
    wait_until "$E2E_TIMEOUT" file_newer_than "$1" "$2" || e2e_fail "$3" "$1 written" "it was not"
}
file_newer_than() { [ -e "$1" ] && [ "$(stat -c '%.9Y.%s' "$1")" != "$2" ]; }
file_stamp() { stat -c '%.9Y.%s' "$1" 2>/dev/null || echo none; }

# hexdump of the first bytes of a file, for messages.
bytes_of() { od -An -c -N "${2:-120}" "$1" | tr -s ' ' | tr '\n' ' '; }

# ---- clipboard -----------------------------------------------------------------------------------

# clipboard_text [SELECTION]: prints what the program offers as the X selection (CLIPBOARD unless
# named, e.g. PRIMARY) as UTF-8 text; fails when nobody owns it or no answer comes within 5 s.
# clipboard_clear [SELECTION]: takes the selection and lets it go with the client, so that nobody
# owns it: what is read next was put there afterwards. A small X client through libX11 (python3's
# ctypes): the scenarios need no clipboard tool. The system's python starts at once, where a
# wrapper on the PATH may take seconds on a busy machine.
E2E_PYTHON=${E2E_PYTHON:-$(command -v /usr/bin/python3 || command -v python3)}
clipboard_text() { x_selection read "${1:-CLIPBOARD}"; }
clipboard_clear() { x_selection clear "${1:-CLIPBOARD}"; }
x_selection() {
    "$E2E_PYTHON" - "$1" "$2" <<'PYEOF'
import ctypes, sys, time
from ctypes import POINTER, byref, c_char_p, c_int, c_long, c_ubyte, c_uint, c_ulong, c_void_p
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XInternAtom.restype = c_ulong
x.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
x.XCreateSimpleWindow.restype = c_ulong
x.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_uint, c_ulong, c_ulong]
x.XConvertSelection.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_ulong, c_ulong]
x.XSetSelectionOwner.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong]
x.XGetSelectionOwner.restype = c_ulong
x.XGetSelectionOwner.argtypes = [c_void_p, c_ulong]
x.XSync.argtypes = [c_void_p, c_int]
x.XFlush.argtypes = [c_void_p]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XGetWindowProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_long, c_long, c_int, c_ulong, POINTER(c_ulong),
                                 POINTER(c_int), POINTER(c_ulong), POINTER(c_ulong), POINTER(POINTER(c_ubyte))]
x.XCloseDisplay.argtypes = [c_void_p]

class SelectionEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("requestor", c_ulong), ("selection", c_ulong), ("target", c_ulong), ("property", c_ulong),
                ("time", c_ulong)]

SELECTION_NOTIFY = 31
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
selection = x.XInternAtom(d, sys.argv[2].encode(), 0)
if sys.argv[1] == "clear":
    x.XSetSelectionOwner(d, selection, w, 0)
    x.XSync(d, 0)
    owned = x.XGetSelectionOwner(d, selection) == w
    x.XCloseDisplay(d)
    sys.exit(0 if owned else 1)
prop = x.XInternAtom(d, b"E2E_SELECTION", 0)
x.XConvertSelection(d, selection, x.XInternAtom(d, b"UTF8_STRING", 0), prop, w, 0)
x.XFlush(d)
event = (c_long * 24)()
end = time.monotonic() + 5
while True:
    if x.XPending(d):
        x.XNextEvent(d, event)
        notify = SelectionEvent.from_buffer(event)
        if notify.type == SELECTION_NOTIFY:
            break
    elif time.monotonic() > end:
        sys.exit(3)
    else:
        time.sleep(0.02)
if notify.property == 0:
    sys.exit(1)
kind, fmt, count, rest = c_ulong(), c_int(), c_ulong(), c_ulong()
data = POINTER(c_ubyte)()
x.XGetWindowProperty(d, w, prop, 0, 1 << 24, 1, 0, byref(kind), byref(fmt), byref(count), byref(rest), byref(data))
sys.stdout.buffer.write(ctypes.string_at(data, count.value) if data else b"")
x.XCloseDisplay(d)
PYEOF
}

# expect_clipboard TEXT WHAT: the clipboard comes to hold exactly the text (a copy is written when
# the program has handled the key).
expect_clipboard() {
    wait_until "$E2E_TIMEOUT" clipboard_is "$1" ||
        e2e_fail "$2" "the clipboard holding \"$1\"" "\"$(clipboard_text | head -c 200)\""
}
clipboard_is() { [ "$(clipboard_text 2>/dev/null)" == "$1" ]; }

# ---- message boxes -------------------------------------------------------------------------------

# expect_box_says REGEX WHAT TEXT...: the message box with that caption comes and says each text
# (Ctrl+C in a message box puts its caption, text and buttons on the clipboard); Return then
# closes it.
expect_box_says() {
    local box caption=$1 what=$2 text
    shift 2
    box=$(expect_window "$caption" "$what")
    clipboard_clear || e2e_fail "$what" "the clipboard emptied before the message is copied" "it could not be taken"
    activate "$box"
    keys ctrl+c
    for text in "$@"; do
        wait_until "$E2E_TIMEOUT" clipboard_holds "$text" ||
            e2e_fail "$what" "a message saying \"$text\"" "\"$(clipboard_text 2>/dev/null | tr -s '\r\n-' ' ' | head -c 400)\""
    done
    activate "$box"
    keys Return
    expect_no_window "$caption" "$what: the message closed with Return"
}
clipboard_holds() { [[ "$(clipboard_text 2>/dev/null)" == *"$1"* ]]; }

# ---- editor commands a user gives ----------------------------------------------------------------

# file_dialog CAPTION PATH WHAT: types a full path into the file dialog with that caption and
# accepts it. The name is typed over the selected box, never into a box emptied first: an empty
# name box opens its completion list of the whole folder, which (coming up while the path is typed)
# took the keys typed meanwhile.
file_dialog() {
    local dlg
    dlg=$(expect_window "$1" "$3")
    activate "$dlg"
    keys ctrl+a
    typetext "$2"
    keys Return
    wait_no_window "$1" || e2e_fail "$3" "the dialog \"$1\" to take $2" "it stayed open"
}

# z_open PATH: File > Open (Ctrl+O), the file name typed into the dialog.
z_open() {
    activate "$MAINWIN"
    keys ctrl+o
    file_dialog '^Open$' "$1" "File > Open of $1"
    activate "$MAINWIN"
}

# z_open_binary PATH: File > Open of a binary file, answering Yes to viewing its text.
z_open_binary() {
    activate "$MAINWIN"
    keys ctrl+o
    file_dialog '^Open$' "$1" "File > Open of $1"
    local dlg
    dlg=$(expect_window '^File Open$' "the question before showing a binary file")
    activate "$dlg"
    keys alt+y
    expect_no_window '^File Open$' "the binary question answered"
    activate "$MAINWIN"
}

# z_save PATH WHAT: Ctrl+S; waits until the file has been written.
z_save() {
    local stamp
    stamp=$(file_stamp "$1")
    activate "$MAINWIN"
    keys ctrl+s
    wait_file_changed "$1" "$stamp" "${2:-save}"
    wait_file_settled "$1"
}

# wait_file_settled PATH: the file stops changing (a writer has finished).
wait_file_settled() {
    local a b n
    a=$(file_stamp "$1")
    for ((n = 0; n < E2E_TIMEOUT * 5; n++)); do
        sleep 0.2
        b=$(file_stamp "$1")
        [ "$a" == "$b" ] && return 0
        a=$b
    done
}

# z_builder: Tools > Toolbar builder; prints the builder's window id.
z_builder() {
    activate "$MAINWIN"
    keys alt+o
    keys b
    expect_window "^Customize Zorvek's Toolbars$" "Tools > Toolbar builder"
}

# z_builder_notice_ok WHAT: the builder's notice "Toolbar Builder Information" shows and closes
# with OK (Return).
z_builder_notice_ok() {
    local notice
    notice=$(expect_window '^Toolbar Builder Information$' "$1")
    activate "$notice"
    keys Return
    expect_no_window '^Toolbar Builder Information$' "the notice closed with OK"
}

# z_maximize: maximizes the document window (one double click on its title bar at its default
# place), so that the main window's caption shows the active document's caption: "Zorvek Edit... -
# [doc]". Windows opened later show maximized as well.
# On a busy machine the document window may come up well after the main window: the double click
# waits until the window is drawn at the point (its colour there differs from the empty
# background's, read in the lower third of the main window, which a document window of the default
# size leaves empty), or until the caption shows a document that came up maximized by itself. Its
# four button events reach the X server in one request (dclick_now), so that a sending tool stalled
# between two clicks cannot make them two single clicks. One double click, and its effect awaited:
# a double click the program drops fails the scenario.
z_maximize() {
    doc_maximized && return 0
    local what=${1:-a document window}
    geometry "$MAINWIN"
    wait_until "$E2E_TIMEOUT" document_at_click ||
        e2e_fail "$what" "a document window's title bar at 200,60 of the main window" \
            "the empty background's colour there ($(pixel_at "$MAINWIN" 200 60))"
    doc_maximized && return 0
    e2e_step "double click at 200,60 of $MAINWIN"
    dclick_now $((WX + 200)) $((WY + 60)) || e2e_fail "$what" "a double click sent" "none (the X server refused it)"
    wait_until "$E2E_TIMEOUT" doc_maximized ||
        e2e_fail "$what" "a document window (main caption \"... - [document]\" once maximized)" \
            "\"$(caption_of "$MAINWIN")\""
}
doc_maximized() { caption_matches "$MAINWIN" ' - \['; }
document_at_click() { doc_maximized || [ "$(pixel_at "$MAINWIN" 200 60)" != "$(pixel_at "$MAINWIN" 200 $((WH * 5 / 6)))" ]; }
# pixel_at ID X Y: the colour of a point of the window's client area.
pixel_at() { import -display "$DISPLAY" -window "$1" -crop "1x1+$2+$3" +repage -format '%[pixel:p{0,0}]' info: 2>/dev/null; }

# z_doc REGEX WHAT: waits until the active document's caption (shown in the main caption while
# the document is maximized) matches.
z_doc() {
    z_maximize "$2"
    wait_caption "$MAINWIN" " - \\[.*$1" "$2"
}

# z_search TEXT MASKS FOLDER SUBFOLDERS(0|1) MODE(plain|and|or): a foreground Didoz Azizid search
# (File > File Finders > Didoz azizid, Ctrl+Shift+W), one per run; waits for its end. The dialog
# comes up as the last run left it, which PF_SUB and PF_MODE follow (a new configuration: no
# subfolders, neither AND nor OR). z_search_fill, with the same words, opens the dialog and fills
# it in without starting the search.
PF_SUB=0
PF_MODE=plain
z_search() {
    z_search_fill "$@"
    # The end of every search writes its error log, unless an empty one is there already: the
    # old log goes first, so that the new one shows the end.
    local log="$CFG/searchresults/search errors.err"
    rm -f "$log"
    keys Return
    expect_no_window '^Didoz Azizid$' "the search started with Begin Search"
    expect_window '^Didoz Azizid Results$' "the results window" >/dev/null
    wait_file "$log" "the end of the search"
    windows_settle
}
z_search_fill() {
    activate "$MAINWIN"
    keys ctrl+shift+w
    local dlg
    dlg=$(expect_window '^Didoz Azizid$' "File > File Finders > Didoz azizid")
    activate "$dlg"
    # The dialog opens with the keyboard in the search box; five Tabs reach the mask box.
    keys ctrl+a
    typetext "$1"
    keys Tab Tab Tab Tab Tab ctrl+a
    typetext "$2"
    # Checking AND clears OR and the reverse.
    case $PF_MODE-$5 in
        plain-and | or-and | and-plain) keys alt+a ;;
        plain-or | and-or | or-plain) keys alt+o ;;
    esac
    PF_MODE=$5
    keys alt+l alt+v ctrl+a
    typetext "$3"
    [ "$4" != "$PF_SUB" ] && keys alt+s
    PF_SUB=$4
}

# results_of: the files named by the results list saved at exit, full paths, sorted.
results_of() {
    local ser="$CFG/searchresults/last search results.ser"
    [ -f "$ser" ] || { echo "(no results file)"; return; }
    tail -n +7 "$ser" | tr -d '\r' | awk -F'\t+' 'NF >= 3 { gsub(/ +$/, "", $1); gsub(/ +$/, "", $3); print $3 "/" $1 }' | sort
}

# ---- Find and Replace ----------------------------------------------------------------------------

# The Match case and Match whole word boxes of the Find and Replace dialogs come up as the last
# search or replace left them (a new run: both clear); FR_CASE and FR_WORD follow them.
FR_CASE=0
FR_WORD=0
# fr_options CASE(0|1) WORD(0|1): ticks or clears the two boxes in the active dialog.
fr_options() {
    [ "$1" != "$FR_CASE" ] && keys alt+m
    [ "$2" != "$FR_WORD" ] && keys alt+h
    FR_CASE=$1
    FR_WORD=$2
}

# z_find TEXT CASE WORD: Search > Find (Ctrl+F) from where the caret is, then the dialog closed
# with Escape: the match found is selected.
z_find() {
    activate "$MAINWIN"
    keys ctrl+f
    local dlg
    dlg=$(expect_window '^Find Text$' "Search > Find")
    activate "$dlg"
    keys alt+w ctrl+a
    typetext "$1"
    fr_options "$2" "$3"
    keys Return Escape
    expect_no_window '^Find Text$' "the Find dialog done with \"$1\" and closed"
    activate "$MAINWIN"
}

# z_type_over_matches COUNT SECONDS: with the first match selected, types PIN1 over it, then F3
# and PIN2 over the next, up to PIN<COUNT>; a further F3 must say there is no more match (an
# Information box within SECONDS), which Return closes, leaving the text as it was.
z_type_over_matches() {
    local i info
    for ((i = 1; i <= $1; i++)); do
        [ "$i" -gt 1 ] && keys F3
        typetext "PIN$i"
    done
    keys F3
    info=$(wait_window "^Information$" "$2") ||
        e2e_fail "F3 after the last match" "a not-found message" "windows: $(window_names | tr '\n' '|')"
    activate "$info"
    keys Return
    expect_no_window "^Information$" "the not-found message closed"
}

# z_replace_all FIND REPLACE CASE WORD: Search > Replace (Ctrl+R), "Replace all" from where the
# caret is, then the dialog closed with Escape.
z_replace_all() {
    activate "$MAINWIN"
    keys ctrl+r
    local dlg
    dlg=$(expect_window '^Replace Text$' "Search > Replace")
    activate "$dlg"
    keys alt+w ctrl+a
    typetext "$1"
    keys alt+p ctrl+a
    typetext "$2"
    fr_options "$3" "$4"
    # "Replace all" has no key of its own: it is the second button back from the Find box.
    keys alt+w shift+Tab shift+Tab space
    keys Escape
    expect_no_window '^Replace Text$' "the Replace dialog done (\"$1\" by \"$2\") and closed"
    activate "$MAINWIN"
}

# expect_bytes WHAT FILE PRINTF-FORMAT: the file holds exactly the bytes printf makes of the format.
expect_bytes() {
    printf "$3" >"$W/expected.bin"
    expect_same_file "$1" "$W/expected.bin" "$2"
}

# z_fixture KIND TARGET: writes a binary fixture (a mail folder, an older history table) from the
# items on standard input, with the unit tests' own writers (tests/e2e/fixture).
E2E_FIXTURE=${E2E_FIXTURE:-$(dirname "$E2E_BIN")/zor_e2e_fixture}
z_fixture() {
    [ -x "$E2E_FIXTURE" ] || e2e_fail "fixture $2" "the fixture writer at $E2E_FIXTURE" "nothing"
    "$E2E_FIXTURE" "$@" 2>"$W/fixture.err" || e2e_fail "fixture $2" "written" "$(cat "$W/fixture.err")"
}
