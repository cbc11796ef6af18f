#!/usr/bin/env bash
# The multi-file search (Didoz Azizid) names exactly the files that grep -rliI names: with two masks,
# without and with subfolders.
. "$(dirname "$0")/../lib.sh"
e2e_begin
. "$E2E_DIR/search_tree.sh"

# Searches run one per start: the list of each is saved when the editor ends.
z_start
z_search "alpha" "*.txt,*.md" "$T" 0 plain
z_quit
expected=$(grep -liI alpha "$T"/*.txt "$T"/*.md | sort)
expect_eq "files with alpha in *.txt,*.md, no subfolders" "$expected" "$(results_of)"

z_start
z_search "alpha" "*.txt,*.md" "$T" 1 plain
z_quit
expected=$(grep -rliI alpha --include='*.txt' --include='*.md' "$T" | sort)
expect_eq "files with alpha in *.txt,*.md and subfolders" "$expected" "$(results_of)"
