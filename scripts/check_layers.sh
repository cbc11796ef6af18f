#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. The layers, lowest first:
# a folder may include from its own layer and the layers below it, never from one above.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer=(
  [platform]=0 [engine]=0
  [components]=1
  [config]=2 [tools]=2
  [mainwin]=3 [converter]=3
)

status=0
for folder in "${!layer[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    [ -n "${layer[$target]+set}" ] || continue
    if (( layer[$target] > layer[$folder] )); then
      echo "$file:$line: includes \"${include#*\"}, a layer above $folder/"
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$folder" || true)
done
[ $status -eq 0 ] && echo "layers: no upward include"
exit $status
