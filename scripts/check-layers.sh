#!/usr/bin/env bash
# The product folders form one order (docs/development.md, "Layout"); a file may include
# only from its own folder and the folders before it:
#   platform <- model <- display <- render <- scene <- app
# Prints every include that goes the other way and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(platform model display render scene app)
rank() {
    local i
    for i in "${!order[@]}"; do
        [[ ${order[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}

bad=0
for folder in "${order[@]}"; do
    own=$(rank "$folder")
    # Every quoted include of a tracked file: path:line:#include "dir/..."
    while IFS= read -r hit; do
        target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
        theirs=$(rank "$target")
        if (( theirs < 0 || theirs > own )); then
            echo "layer order broken: $hit"
            bad=1
        fi
    done < <(git grep -n -E '^#include "[^/"]+/' -- "$folder/" || true)
done
exit "$bad"
