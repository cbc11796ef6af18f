#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds each, starting from the seeds
# that fuzz_seeds writes and keeping each target's corpus between runs.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
build=${1:?build folder}
seconds=${2:-60}
bin="$build/bin"
seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$seeds" "$corpus" "$findings"
"$bin/fuzz_seeds" "$seeds" || { echo "fuzz_seeds failed"; exit 1; }

failed=0
for target in "$bin"/fuzz_*; do
  name=$(basename "$target")
  [ "$name" = fuzz_seeds ] && continue
  mkdir -p "$corpus/$name" "$seeds/$name"
  echo "== $name: $seconds s"
  export QT_QPA_PLATFORM=offscreen
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/$name-" "$corpus/$name" "$seeds/$name" 2>"$build/$name.log"; then
    echo "   FINDING: see $build/$name.log and $findings/"
    failed=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " "$build/$name.log" | tail -3 | sed 's/^/   /'
done
exit $failed
