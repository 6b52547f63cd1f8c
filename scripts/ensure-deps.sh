#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when any is missing.
# Usage: scripts/ensure-deps.sh GROUP...   (groups: build, run, test)
set -euo pipefail

packages_for() {
    case "$1" in
        build) echo "cmake g++ make pkg-config libx11-dev libxext-dev libgl-dev libgl1-mesa-dri libglx-mesa0" ;;
        run)   echo "xvfb x11-utils xdotool imagemagick" ;;
        test)  echo "googletest libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxres-dev xvfb x11-utils xdotool imagemagick assimp-utils" ;;
        *) echo "ensure-deps: unknown group '$1'" >&2; exit 2 ;;
    esac
}

wanted=()
for group in "$@"; do
    for p in $(packages_for "$group"); do wanted+=("$p"); done
done

missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# One entry per package, in order, without repeats.
readarray -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. As root, run:" >&2
    echo "  apt-get update && $command" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
