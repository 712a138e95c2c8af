#!/usr/bin/env bash
# Lower folders never include higher ones: each folder may include only the
# folders listed for it. Prints every include that breaks the rule.
set -euo pipefail
cd "$(dirname "$0")/../.."

declare -A allowed=(
  [stage]="stage"
  [fight]="stage fight"
  [control]="stage fight control"
  [moves]="stage fight moves"
  [cpu]="stage fight control cpu"
  [title]="stage title"
  [game]="stage fight control moves cpu title game script"
  [script]="script"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file _ include; do
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$include")
    [[ "$include" =~ \#include\ \"[^/\"]+/ ]] || continue
    if ! grep -qw -- "$target" <<<"${allowed[$folder]}"; then
      echo "layering: $file includes $target/, which $folder/ may not use" >&2
      status=1
    fi
  done < <(grep -rn '#include "' "$folder" --include='*.h' --include='*.cpp' || true)
done
exit $status
