#!/usr/bin/env bash
# A 256 MB file loads in the background while commands are given; each is checked for what it did.
# While the text loads the document is read-only: Select all and Upper case are refused with the
# program's message box, while Copy, Find and Find next act on the text loaded so far. Once loaded,
# the saved file is the file plus the edits made afterwards, so a refused command changed nothing.
#
# The load outlasts the commands by the file's size alone. Whether the load still ran when a
# command was given is read from the document's caption, which shows "Loaded: N%" until the load's
# last step names the file's kind and folder: read before the keys and again once their outcome
# is seen. A command given as the load ended may show either outcome; none may show neither.
. "$(dirname "$0")/../lib.sh"
e2e_begin

big="$F/big.txt"
E2E_SCRATCH="$big $F/expect.txt"
BODY='the quick brown fox jumps over the lazy dog; needle 0123456789'
BODY_LINES=4000000
# make_text HEAD UPPER TAIL: the file's text: two short lines whose "needle" differs in case, then
# the body's line again and again; HEAD before it and TAIL after it, the first body line in
# capitals when UPPER is 1.
make_text() {
    printf '%sfirst: Needle one\r\nsecond: NEEDLE two\r\n' "$1"
    if [ "$2" == 1 ]; then printf '%s\r\n' "${BODY^^}"; else printf '%s\r\n' "$BODY"; fi
    yes "$BODY"$'\r' | head -n $((BODY_LINES - 1))
    printf '%s' "$3"
}
make_text '' 0 '' >"$big"
size=$(stat -c %s "$big")
[ "$size" -gt 256000000 ] || e2e_fail "set-up" "a file over 256 MB" "$size bytes"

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
DURING=0
note_command() {
    [ "$2/$3" == loading/loading ] && DURING=$((DURING + 1))
    e2e_log "$1: $4 $(when_given "$2" "$3")"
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
# Sets OUTCOME.
refusable() {
    local what=$1 probe=$2 before after id
    shift 2
    activate "$MAINWIN"
    before=$(load_state)
    keys "$@" ctrl+f
    id=$(expect_window "^(Error|$probe)\$" "$what (then Find)")
    after=$(load_state)
    if [ "$(caption_of "$id")" == Error ]; then
        [ "$before" == loaded ] && e2e_fail "$what after the load" "the command done" "the loading refusal"
        answer_refusal "$id" "$what"
        OUTCOME=refused
    else
        [ "$after" == loading ] &&
            e2e_fail "$what while the file loaded" "the loading refusal (\"Error\")" "no refusal, then \"$(caption_of "$id")\""
        activate "$id"
        keys Escape
        wait_no_window "^$probe\$" || e2e_fail "$what" "the window of Find closed" "it stayed open"
        OUTCOME=acted
    fi
    note_command "$what" "$before" "$after" "$OUTCOME"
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
    after=$(load_state)
    note_command "$what" "$before" "$after" "done"
}

z_start
activate "$MAINWIN"
keys ctrl+o
file_dialog '^Open$' "$big" "File > Open of the big file"
z_maximize
[ "$(load_state)" == loading ] || e2e_log "the load had ended before the first command"

# Select all: refused; taken after the load, Find asks about the selection it made.
refusable "Select all" 'Selected Text' ctrl+a
[ "$OUTCOME" == acted ] && keys ctrl+Home

# Copy of the first body line: the selection and the clipboard work on the loaded text.
acting "Copy of the third line" "$BODY" ctrl+Home Down Down shift+End

# Upper case of that selection: refused; taken after the load, it writes the line in capitals.
refusable "Upper case" 'Selected Text|Find Text' alt+u
upper=0
[ "$OUTCOME" == acted ] && upper=1

# Find from the top, then Find next: each selects the next "needle" of the loaded text, whose
# case tells the lines apart.
activate "$MAINWIN"
keys ctrl+Home
before=$(load_state)
z_find needle 0 0
note_command "Find" "$before" "$(load_state)" "done"
acting "Copy of what Find selected" "Needle"
acting "Find next" "NEEDLE" F3
e2e_log "commands given while the file loaded: $DURING"

# The end of the load: the caption shows the kind and folder instead of the percentage.
wait_until 300 load_ended ||
    e2e_fail "end of the background load" "caption \"big.txt [DOS] ...\"" "\"$(caption_of "$MAINWIN")\""
e2e_log "the load has ended"
z_alive "after the load"
activate "$MAINWIN"
keys ctrl+Home
typetext "HEAD "
keys ctrl+End
typetext "TAIL"
E2E_TIMEOUT=150 z_save "$big" "saving the loaded file"

# Compared with the text as it is made, without a second copy on disk unless they differ.
if ! make_text 'HEAD ' "$upper" $'TAIL\r\n' | cmp -s - "$big"; then
    make_text 'HEAD ' "$upper" $'TAIL\r\n' >"$F/expect.txt"
    expect_same_file "the saved 256 MB file" "$F/expect.txt" "$big"
fi
rm -f "$big" "$F/expect.txt"
z_quit
