#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when any is missing.
# Usage: scripts/ensure-deps.sh GROUP...
# A group is a file scripts/deps/GROUP.txt with one package a line; a group
# may be a pattern ('test-*' takes every test group).
set -euo pipefail
deps_dir="$(dirname "$0")/deps"

wanted=()
for group in "$@"; do
    for file in "$deps_dir"/$group.txt; do
        [ -f "$file" ] || { echo "ensure-deps: no group '$group'" >&2; exit 2; }
        while read -r p; do
            [ -n "$p" ] && [ "${p#\#}" = "$p" ] && wanted+=("$p")
        done <"$file"
    done
done

missing=()
for p in "${wanted[@]}"; do
    # With a second architecture a package can answer once per architecture.
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed' ||
        missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

readarray -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. As root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
