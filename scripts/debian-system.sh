#!/usr/bin/env bash
# A minimal Debian system of another release in a folder of its own, made
# once with debootstrap from this machine's own Debian mirror and kept for
# later runs, and commands run inside it.
# Usage (as root):
#   scripts/debian-system.sh make SUITE DIR
#       makes DIR a minimal SUITE system (minbase) unless it is one already
#   scripts/debian-system.sh run DIR [--bind FOLDER]... COMMAND [ARG...]
#       runs COMMAND in DIR as root with a clean environment; each FOLDER of
#       this machine is seen at the same path inside
# Each run mounts /proc, /sys, /dev, /dev/pts, /dev/shm and a fresh /tmp in a
# mount namespace of its own, so that runs side by side leave each other's
# mounts alone and nothing stays mounted when a run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "debian-system: run as root (debootstrap, chroot)" >&2; exit 1; }

debian_mirror() {
    (grep -rshoE '^(URIs: *|deb +)(\[[^]]*\] +)?https?://[^ ]*debian/?( |$)' /etc/apt/sources.list \
        /etc/apt/sources.list.d || true) | grep -oE 'https?://[^ ]*' | grep -v security | head -1
}

make_system() {
    local suite=$1 dir=$2
    # The mark is written last: a system whose making was cut short is made anew.
    if [ -f "$dir/.qn-system-$suite" ]; then
        return 0
    fi
    scripts/ensure-deps.sh fresh-machine
    local mirror
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || { echo "debian-system: no Debian mirror in the apt sources" >&2; exit 1; }
    rm -rf --one-file-system "$dir"
    mkdir -p "$dir"
    echo "debian-system: a minimal $suite system in $dir (from $mirror)"
    debootstrap --variant=minbase "$suite" "$dir" "$mirror" >"$dir.log" 2>&1 ||
        { tail -20 "$dir.log"; exit 1; }
    rm -f "$dir.log"
    touch "$dir/.qn-system-$suite"
}

run_in_system() {
    local dir=$1
    shift
    local binds=()
    while [ "${1:-}" = "--bind" ]; do
        binds+=("$2")
        shift 2
    done
    [ $# -gt 0 ] || { echo "debian-system: run: no command" >&2; exit 2; }
    ls "$dir"/.qn-system-* >/dev/null 2>&1 || { echo "debian-system: $dir is no system made here" >&2; exit 1; }
    cp /etc/resolv.conf "$dir/etc/"
    # Inside a system of this script (the test command run in one) / is no
    # mount point and cannot be made private; its mounts are the outer
    # run's, private already.
    unshare --mount --propagation unchanged -- bash -c '
        set -e
        dir=$1
        shift
        mount --make-rprivate / 2>/dev/null || true
        mount -t proc proc "$dir/proc"
        mount --rbind /sys "$dir/sys"
        mount --rbind /dev "$dir/dev"
        mount -t tmpfs tmpfs "$dir/tmp"
        chmod 1777 "$dir/tmp"
        while [ "$1" != "--" ]; do
            mkdir -p "$dir$1"
            mount --bind "$1" "$dir$1"
            shift
        done
        shift
        exec chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 ${CI:+CI="$CI"} "$@"
    ' _ "$dir" "${binds[@]}" -- "$@"
}

case "${1:-}" in
make) [ $# -eq 3 ] || { echo "usage: $0 make SUITE DIR" >&2; exit 2; }
    make_system "$2" "$3" ;;
run) [ $# -ge 3 ] || { echo "usage: $0 run DIR [--bind FOLDER]... COMMAND [ARG...]" >&2; exit 2; }
    shift
    run_in_system "$@" ;;
*) echo "usage: $0 make SUITE DIR | run DIR [--bind FOLDER]... COMMAND [ARG...]" >&2; exit 2 ;;
esac
