#!/usr/bin/env bash
# Debian 13's desktops as test desktops: in a minimal Debian 13 (trixie)
# system of our own, the committed tree is built and the program and
# compositor tests run against that release's compositors, natively on sway,
# labwc and KWin, through XWayland on sway, mutter and weston.
#
# The system is made once by debootstrap from this machine's Debian mirror
# (scripts/debian-system.sh) in /var/tmp/qn-debian13 and kept: /var/tmp
# outlives a reboot and is not cleared at boot as /tmp may be, and the
# folder lies outside every clone, so that clones and runs share one system
# of a few hundred MB. Each run clones the committed tree into a folder of
# its own, which goes when the run ends, and in it runs the README's run
# command first, as a new user on a fresh Debian 13 would, then installs the
# tests' packages through our own groups, checks the format with that
# release's clang-format (its verdict must be this machine's), builds the
# release with the tests (no sanitizers: only these tests' targets) and
# runs them.
# Usage (as root): scripts/test-debian13.sh [CTEST-ARG...]
# As another user it says why it does not run and exits 77 (skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "test-debian13: SKIPPED: Debian 13's desktops need root (debootstrap, chroot)" >&2
    exit 77
fi
system=${QN_DEBIAN13_SYSTEM:-/var/tmp/qn-debian13}
started=$(date +%s)
scripts/debian-system.sh make trixie "$system"

work=$(mktemp -d /var/tmp/qn-debian13-work.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
git clone -q --no-local "$PWD" "$work"
echo "test-debian13: the committed tree in $work, inside $system"

# What the tests run on there: a row of each suite's table of desktops.
desktops="sway;labwc;kwin;weston;mutter"
# (The table's rows under X window managers are this machine's; here the
# plain X server's and the compositors' run.)
tests='^(program_desktop_test-(x24|x16|sway|labwc|.*-xwayland)|(program_wayland_test|wl_drag_test|wl_focus_test|kwin_test|compositor_test)-)'
scripts/debian-system.sh run "$system" --bind "$work" bash -c '
    set -euo pipefail
    cd "$1"
    shift
    desktops=$1 tests=$2
    shift 2
    echo "test-debian13: bash scripts/run.sh"
    bash scripts/run.sh
    scripts/ensure-deps.sh build run test-base test-wayland test-program desktops-debian13
    scripts/check-format.sh
    cmake --preset release-tests -B build/debian13 -DQN_DESKTOPS="$desktops" >/dev/null
    cmake --build build/debian13 -j "$(nproc)" --target quorblenimbol program_desktop_test program_wayland_test \
        wl_drag_test wl_focus_test compositor_test kwin_test
    ctest --test-dir build/debian13 -R "$tests" --output-on-failure "$@"
' _ "$work" "$desktops" "$tests" "$@"
echo "test-debian13: passed in $(($(date +%s) - started)) s"
