#!/usr/bin/env bash
# The README's "Getting it" as a newcomer meets it: the committed tree cloned
# into a fresh folder (no build/ in it), then every command of the section's
# Debian part run there in the README's order, exactly as written. As root
# (as CI runs) that includes the system-wide install: `sudo` is then only
# "run as this user". The installed toy is then started the way its menu
# entry starts it, and purged; the purge must leave none of its files. A
# second checkout elsewhere must give the same package, byte for byte.
#
# Not as root, or with the toy already installed on this system, the
# install is not tried and the test ends as skipped (status 77) once the
# commands before it have passed.
#
# Usage: getting_it_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1
work=$2
# shellcheck source=../support/shell_checks.sh
. "$(dirname "$0")/../support/shell_checks.sh"

rm -rf "$work"
mkdir -p "$work"
clone="$work/fresh clone"
git clone --quiet "$source_dir" "$clone" || { echo "FAIL: git clone"; exit 1; }

# The indented lines of the Debian part of "Getting it", in order.
commands=$(awk '/^## /{inside = ($0 == "## Getting it")} inside && /^\*\*/{debian = /Debian/}
                inside && debian && /^    [^ ]/{sub(/^    /, ""); print}' "$clone/README.md")
[ -n "$commands" ] || { echo "FAIL: no commands under \"Getting it\""; exit 1; }
echo "the README's commands:"
sed 's/^/  /' <<<"$commands"

# What the system holds before; only an install of our own is undone.
install_tried=1
skip_reason=""
if [ "$(id -u)" -ne 0 ]; then
    install_tried=0 skip_reason="not root"
elif dpkg-query -W -f='${Status}' quorblenimbol 2>/dev/null | grep -q 'ok installed'; then
    install_tried=0 skip_reason="quorblenimbol is already installed on this system"
fi
shim="$work/bin"
mkdir -p "$shim"
printf '#!/bin/sh\nexec "$@"\n' >"$shim/sudo"
chmod 755 "$shim/sudo"
# Another apt on this machine (a parallel build) is waited for, not fought.
printf 'DPkg::Lock::Timeout "1200";\n' >"$work/apt.conf"

step=0
while IFS= read -r command; do
    step=$((step + 1))
    case $command in
        sudo\ *) [ $install_tried -eq 1 ] || { echo "skipped ($skip_reason): $command"; continue; } ;;
    esac
    if (cd "$clone" && PATH="$shim:$PATH" APT_CONFIG="$work/apt.conf" QN_JOBS=${QN_JOBS:-2} \
        bash -c "$command") >"$work/step$step.log" 2>&1; then
        pass "README step $step: $command"
    else
        fail "README step $step: $command"
        tail -30 "$work/step$step.log"
        finish_checks
        exit 1
    fi
done <<<"$commands"

# A second checkout of the same commit, at a path of another length, gives
# the same package to the byte.
second="$work/a second checkout, elsewhere"
git clone --quiet "$source_dir" "$second" &&
    (cd "$second" && QN_JOBS=${QN_JOBS:-2} bash scripts/package.sh) >"$work/second.log" 2>&1 ||
    fail "the package from a second checkout: $(tail -5 "$work/second.log")"
first_deb=$(ls "$clone"/build/package/quorblenimbol_*.deb)
cmp -s "$first_deb" "$second"/build/package/quorblenimbol_*.deb &&
    pass "two checkouts give the same package" || fail "two checkouts give different packages"

[ $install_tried -eq 1 ] || { finish_checks && echo "SKIPPED the install: $skip_reason" && exit 77; exit 1; }

# ===== The installed toy =====
dpkg-query -W -f='${Status}' quorblenimbol | grep -q 'install ok installed' &&
    pass "the package is installed" || fail "the package is not installed"
dpkg -L quorblenimbol >"$work/installed-files" 2>/dev/null
entry=/usr/share/applications/quorblenimbol.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# A menu starts Exec's first word from its own PATH, which need not hold
# /usr/games: the entry names its launcher by its full path.
exec_program=${exec_line%% *}
case $exec_program in
    /*) [ -x "$exec_program" ] && pass "the menu entry starts $exec_program" ||
            fail "the menu entry's program '$exec_program' is not there" ;;
    *) fail "the menu entry's Exec '$exec_line' depends on the PATH" ;;
esac
export XDG_DATA_HOME="$work/data home"
[ "$("$exec_program" --version 2>&1)" = "$(sed -n '1s/^quorblenimbol (\([^-)]*\).*/quorblenimbol \1/p' \
    "$clone/packaging/debian/changelog")" ] && pass "the launcher answers --version" ||
    fail "--version: $("$exec_program" --version 2>&1)"
/usr/games/quorblenimbol-settings --set limitFrameRate=1 >"$work/settings.log" 2>&1 &&
    pass "quorblenimbol-settings --set as the first command" ||
    fail "quorblenimbol-settings --set: $(cat "$work/settings.log")"

# ===== Purged, nothing of it stays =====
apt-get -o DPkg::Lock::Timeout=1200 purge -y quorblenimbol >"$work/purge.log" 2>&1 &&
    pass "apt-get purge" || fail "apt-get purge: $(tail -5 "$work/purge.log")"
left=""
while IFS= read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && left="$left $path"
    [ -d "$path" ] && case $path in */quorblenimbol | */quorblenimbol/*) left="$left $path/" ;; esac
done <"$work/installed-files"
[ -z "$left" ] && pass "the purge left none of the package's files" || fail "left after the purge:$left"
[ -f "$XDG_DATA_HOME/quorblenimbol/quorblenimbol.cfg" ] &&
    pass "the per-user folder stays after the purge" || fail "the per-user folder went with the purge"

finish_checks
