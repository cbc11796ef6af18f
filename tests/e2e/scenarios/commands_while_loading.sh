#!/usr/bin/env bash
# A large file (256 MB or more) loads in the background while commands are given; each is checked
# for what it did.
# While the text loads the document is read-only: Select all and Upper case are refused with the
# program's message box, while Copy, Find and Find next act on the text loaded so far. Once loaded,
# the saved file is the file plus the edits made afterwards, so a refused command changed nothing.
#
# Every command must be given while the file loads: whether the load still ran is read from the
# document's caption, which shows "Loaded: N%" until the load's last step names the file's kind
# and folder, before the keys and again once their outcome is seen. A command given as or after
# the load ended fails the scenario, whatever it did: what it checks is what happens during a load.
# So that the load outlasts the commands on any machine, however busy, a first load of a smaller
# file is timed, and the big file holds as many lines as load in LOAD_SECONDS at that pace. The
# waits for the big file's load and save, and the time the whole scenario asks for, follow the
# same pace: a machine on which the first load is slow takes as much longer for the rest.
. "$(dirname "$0")/../lib.sh"
e2e_begin

big="$F/big.txt"
probe="$F/probe.txt"
E2E_SCRATCH="$big $probe $F/expect.txt"
small="$F/small.txt"
BODY='the quick brown fox jumps over the lazy dog; needle 0123456789'
PROBE_LINES=500000     # 32 MB
LOAD_SECONDS=40        # the commands take a few seconds
MIN_LINES=4000000      # 256 MB
MAX_LINES=16000000     # 1 GB: a Release editor's load of it outlasts the commands several times
# make_text HEAD TAIL: the file's text: two short lines whose "needle" differs in case, then the
# body's line again and again; HEAD before it and TAIL after it.
make_text() {
    printf '%sfirst: Needle one\r\nsecond: NEEDLE two\r\n' "$1"
    yes "$BODY"$'\r' | head -n $BODY_LINES
    printf '%s' "$2"
}

# The document's caption, shown in the main window's caption once the document is maximized.
DOC_LOADING='- \[(Loading\.\.\.\.|big\.txt \[DOS\] Loaded: [0-9]+%)\]$'
DOC_LOADED='- \[big\.txt \[DOS\] /'
load_state() {
    local c
    c=$(caption_of "$MAINWIN")
    if [[ $c =~ $DOC_LOADING ]]; then
        echo loading
    elif [[ $c =~ $DOC_LOADED ]]; then
        echo loaded
    else
        e2e_fail "the document's caption" "\"big.txt [DOS] Loaded: N%\" or \"big.txt [DOS] <folder>\"" "\"$c\""
    fi
}
load_ended() { caption_matches "$MAINWIN" "$DOC_LOADED"; }

# when_given BEFORE AFTER: when a command was given, from the states read around it.
when_given() {
    case $1/$2 in
        loading/loading) echo "while the file loaded" ;;
        loaded/*) echo "after the load" ;;
        *) echo "as the load ended" ;;
    esac
}
# during WHAT BEFORE AFTER: the command was given while the file loaded, or the scenario fails.
during() {
    e2e_log "$1: given $(when_given "$2" "$3")"
    [ "$2/$3" == loading/loading ] ||
        e2e_fail "$1" "given while the file loaded (the load outlasts the commands)" "given $(when_given "$2" "$3")"
}

# answer_refusal ID WHAT: the program's message box (title "Error", the text "This function can
# not be performed while this file is loading in the background!") is answered with OK.
answer_refusal() {
    activate "$1"
    keys Return
    wait_no_window '^Error$' || e2e_fail "$2" "the refusal answered" "it stayed open"
}
# refusable WHAT PROBE KEYS...: gives a command that the program refuses while the file loads, and
# right after it Find (Ctrl+F), which the program handles after the command. A refusal shows its box
# first and, being modal, takes the Find keys; a command done shows nothing by itself, so Find's
# window shows: PROBE is its caption (the question about the selection, or the dialog). The caption
# read once either window shows tells whether the load still ran when the command was handled.
refusable() {
    local what=$1 probe=$2 before after id
    shift 2
    activate "$MAINWIN"
    before=$(load_state)
    keys "$@" ctrl+f
    id=$(expect_window "^(Error|$probe)\$" "$what (then Find)")
    after=$(load_state)
    during "$what" "$before" "$after"
    [ "$(caption_of "$id")" == Error ] ||
        e2e_fail "$what while the file loaded" "the loading refusal (\"Error\")" "no refusal, then \"$(caption_of "$id")\""
    answer_refusal "$id" "$what"
}

# acting WHAT EXPECTED KEYS...: gives a command that acts on the loaded text whether or not the load
# still runs, then copies the selection it left: the clipboard must hold EXPECTED.
acting() {
    local what=$1 expected=$2 before after
    shift 2
    activate "$MAINWIN"
    before=$(load_state)
    [ $# -gt 0 ] && keys "$@"
    keys ctrl+c
    expect_clipboard "$expected" "$what"
    during "$what" "$before" "$(load_state)"
}

# The probe's load may take up to PROBE_WAIT seconds; the scenario asks for that much and the
# start and the rest of the first load's steps, until it knows the pace.
PROBE_WAIT=300
e2e_time_limit $((PROBE_WAIT + 120))
z_start

# A small file first, its window maximized: the files opened after it show maximized at once, so
# that neither the timed load nor the big file's waits for a window to be maximized.
printf 'small\r\n' >"$small"
z_open "$small"
z_doc 'small\.txt \[DOS\] /' "the window of the small file"

# The timed load alone: from the Open dialog taking the name (the load starts as it closes) to the
# caption that names the file's kind; then File > Close (Ctrl+L).
BODY_LINES=$PROBE_LINES
make_text '' '' >"$probe"
activate "$MAINWIN"
keys ctrl+o
file_dialog '^Open$' "$probe" "File > Open of the first file"
start=${EPOCHREALTIME/./}
wait_until $PROBE_WAIT caption_matches "$MAINWIN" '- \[probe\.txt \[DOS\] /' ||
    e2e_fail "the first load" "caption \"probe.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
ms=$(((${EPOCHREALTIME/./} - start) / 1000))
activate "$MAINWIN"
keys ctrl+l
probe_closed() { ! caption_matches "$MAINWIN" 'probe\.txt'; }
wait_until "$E2E_TIMEOUT" probe_closed ||
    e2e_fail "File > Close of the first file" "the small file's caption" "\"$(caption_of "$MAINWIN")\""
rm -f "$probe"
BODY_LINES=$((PROBE_LINES * LOAD_SECONDS * 1000 / (ms > 0 ? ms : 1)))
[ $BODY_LINES -lt $MIN_LINES ] && BODY_LINES=$MIN_LINES
[ $BODY_LINES -gt $MAX_LINES ] && BODY_LINES=$MAX_LINES
# The big file's load at the probe's pace, in seconds (at least one); its waits allow three
# times that and a minute, as the save of the loaded text does (writing is quicker than loading);
# making the file and comparing the saved one take less than one such load.
pace_s=$((BODY_LINES * ms / PROBE_LINES / 1000 + 1))
BIG_WAIT=$((3 * pace_s + 60))
e2e_log "the first load ($PROBE_LINES lines) took $ms ms: the big file has $BODY_LINES lines, expected to load in about ${pace_s}s"
e2e_time_limit $((SECONDS + 2 * BIG_WAIT + pace_s + 120))
make_text '' '' >"$big"

activate "$MAINWIN"
keys ctrl+o
file_dialog '^Open$' "$big" "File > Open of the big file"
wait_caption "$MAINWIN" '- \[(Loading\.\.\.\.|big\.txt .*)\]$' "the big file's window, maximized as the small file's"

# Select all: refused (taken, Find would ask about the selection it made).
refusable "Select all" 'Selected Text' ctrl+a

# Copy of the first body line: the selection and the clipboard work on the loaded text.
acting "Copy of the third line" "$BODY" ctrl+Home Down Down shift+End

# Upper case of that selection: refused (taken, it would write the line in capitals).
refusable "Upper case" 'Selected Text|Find Text' alt+u

# Find from the top, then Find next: each selects the next "needle" of the loaded text, whose
# case tells the lines apart.
activate "$MAINWIN"
keys ctrl+Home
before=$(load_state)
z_find needle 0 0
during "Find" "$before" "$(load_state)"
acting "Copy of what Find selected" "Needle"
acting "Find next" "NEEDLE" F3

# The end of the load: the caption shows the kind and folder instead of the percentage.
wait_until $BIG_WAIT load_ended ||
    e2e_fail "end of the background load" "caption \"big.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
e2e_log "the load has ended"
z_alive "after the load"
activate "$MAINWIN"
keys ctrl+Home
typetext "HEAD "
keys ctrl+End
typetext "TAIL"
E2E_TIMEOUT=$BIG_WAIT z_save "$big" "saving the loaded file"

# Compared with the text as it is made, without a second copy on disk unless they differ.
if ! make_text 'HEAD ' $'TAIL\r\n' | cmp -s - "$big"; then
    make_text 'HEAD ' $'TAIL\r\n' >"$F/expect.txt"
    expect_same_file "the saved 256 MB file" "$F/expect.txt" "$big"
fi
rm -f "$big" "$F/expect.txt"
# The exit frees the big text and the leak checker reads through the heap that held it: both
# follow the pace too.
E2E_TIMEOUT=$BIG_WAIT z_quit
