#!/usr/bin/env bash
# Runs the README's run command as the very first command on a fresh Debian
# system: a minimal system of this machine's release made by debootstrap in a
# temporary folder (from this machine's own Debian mirror), the committed
# tree copied in, and `bash scripts/run.sh` run inside it through chroot. It
# passes when the toy built there ran and quit with status 0 (its screenshot
# is copied to build/fresh-machine-screenshot.png). Downloads a few hundred
# MB; not part of the test command.
# Usage (as root): scripts/test-fresh-machine.sh [SUITE]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "test-fresh-machine: run as root (debootstrap, chroot)" >&2; exit 1; }
scripts/ensure-deps.sh fresh-machine
suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
mirror=$( (grep -rshoE '^(URIs: *|deb +)(\[[^]]*\] +)?https?://[^ ]*debian/?( |$)' /etc/apt/sources.list \
    /etc/apt/sources.list.d || true) | grep -oE 'https?://[^ ]*' | head -1)
[ -n "$mirror" ] || { echo "test-fresh-machine: no Debian mirror in the apt sources" >&2; exit 1; }

root=$(mktemp -d /tmp/qn-fresh-XXXXXX)
cleanup() {
    umount "$root/dev" "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
echo "test-fresh-machine: a minimal $suite system in $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; exit 1; }
cp /etc/resolv.conf "$root/etc/"
mkdir "$root/root/quorblenimbol"
git archive HEAD | tar -x -C "$root/root/quorblenimbol"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    bash -c 'cd /root/quorblenimbol && bash scripts/run.sh' || status=$?
mkdir -p build
cp "$root/root/quorblenimbol/build/screenshot.png" build/fresh-machine-screenshot.png 2>/dev/null || true
rm -f "$root.log"
echo "test-fresh-machine: scripts/run.sh on a fresh $suite system exited with $status"
exit $status
