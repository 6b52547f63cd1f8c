#!/usr/bin/env bash
# Runs one of the README's two commands as the very first command on a fresh
# Debian system: a minimal system made by debootstrap in a temporary folder
# (from this machine's own Debian mirror, scripts/debian-system.sh), the
# committed tree cloned in, and the command run inside it. It passes when the
# command does: by default the run command, `bash scripts/run.sh`, whose
# screenshot is copied to build/fresh-machine-screenshot.png; with --test the
# test command, `bash scripts/test.sh`. Downloads a few hundred MB (the test
# command far more); not part of the test command.
# Usage (as root): scripts/test-fresh-machine.sh [--test] [SUITE]
#   SUITE: a Debian release by its code name, this machine's by default
#   (trixie for Debian 13)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "test-fresh-machine: run as root (debootstrap, chroot)" >&2; exit 1; }
command="bash scripts/run.sh"
if [ "${1:-}" = "--test" ]; then
    command="bash scripts/test.sh"
    shift
fi
suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}

root=$(mktemp -d /var/tmp/qn-fresh-XXXXXX)
trap 'rm -rf --one-file-system "$root"' EXIT
scripts/debian-system.sh make "$suite" "$root/system"
# A clone of the committed tree, as a newcomer has it (the test command's
# checks list the tracked files through git).
git clone -q --no-local "$PWD" "$root/system/root/quorblenimbol"
started=$(date +%s)
status=0
scripts/debian-system.sh run "$root/system" \
    bash -c "cd /root/quorblenimbol && $command" || status=$?
if [ "$command" = "bash scripts/run.sh" ]; then
    mkdir -p build
    cp "$root/system/root/quorblenimbol/build/screenshot.png" build/fresh-machine-screenshot.png \
        2>/dev/null || true
fi
echo "test-fresh-machine: '$command' on a fresh $suite system exited with $status" \
    "after $(($(date +%s) - started)) s"
exit $status
