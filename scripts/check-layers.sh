#!/usr/bin/env bash
# The product folders form one order (docs/development.md, "Layout"); a file may include
# only from its own folder and the folders before it:
#   platform <- model <- display <- render <- scene <- app
# Inside platform/linux/ the window systems have a house of their own
# (platform/PORTING.md, "Two window systems"): shared/ includes only shared/;
# each window system's folder (every other folder but choice/) includes only
# itself and shared/; choice/, which picks a system's table, may include them all.
# Prints every include that goes the other way and fails if there is one, and
# fails loudly when it cannot list the includes (no git, git failing).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

command -v git >/dev/null || { echo "check-layers: git is needed to list the tracked files" >&2; exit 2; }

# Every quoted include of a tracked file under $1 that names a folder:
# path:line:#include "dir/...". git grep answers 1 for no match, more for a failure.
includes_under() {
    local hits status
    hits=$(git grep -n -E '^#include "[^/"]+/' -- "$1")
    status=$?
    if ((status > 1)); then
        echo "check-layers: git grep failed in $1 (status $status)" >&2
        exit 2
    fi
    [[ -n $hits ]] && printf '%s\n' "$hits"
    return 0
}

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
    hits=$(includes_under "$folder/") || exit 2
    while IFS= read -r hit; do
        [[ -z $hit ]] && continue
        target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
        theirs=$(rank "$target")
        if ((theirs < 0 || theirs > own)); then
            echo "layer order broken: $hit"
            bad=1
        fi
    done <<<"$hits"
done

# The window systems' house: which folder of platform/linux/ a file of
# platform/linux/FROM/ may include from.
may_include() { # FROM TO
    [[ $1 == choice || $2 == shared || $1 == "$2" ]]
}
if [[ -d platform/linux ]]; then
    hits=$(includes_under platform/linux/) || exit 2
    while IFS= read -r hit; do
        [[ -z $hit ]] && continue
        from=$(sed -E 's|^platform/linux/([^/:]+)/.*|\1|' <<<"$hit")
        [[ $hit == *'#include "platform/linux/'* ]] || continue
        to=$(sed -E 's|.*#include "platform/linux/([^/"]+)/.*|\1|' <<<"$hit")
        if ! may_include "$from" "$to"; then
            echo "window-system house broken ($from/ may not include $to/): $hit"
            bad=1
        fi
    done <<<"$hits"
fi
exit "$bad"
