#!/usr/bin/env bash
# The multi-file search (Didoz Azizid) with AND and OR terms names exactly the files that grep
# names: all terms in a file, any term in a file.
. "$(dirname "$0")/../lib.sh"
e2e_begin
. "$E2E_DIR/search_tree.sh"

z_start
z_search "alpha|beta" "*.*" "$T" 1 and
z_quit
expected=$(grep -rliI alpha "$T" | xargs grep -liI beta | sort)
expect_eq "files with alpha and beta, subfolders" "$expected" "$(results_of)"

z_start
z_search "gamma|beta" "*.log,*.txt" "$T" 1 or
z_quit
expected=$(grep -rliI -e gamma -e beta --include='*.log' --include='*.txt' "$T" | sort)
expect_eq "files with gamma or beta in *.log,*.txt, subfolders" "$expected" "$(results_of)"
