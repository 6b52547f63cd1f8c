#!/usr/bin/env bash
# Checks that a command's configure (and build) needs nothing beyond the
# package groups that the command installs, as on a fresh Debian machine.
#
# For each checked command the groups are read from its own
# `scripts/ensure-deps.sh ...` line. The files of those packages, of what
# they depend on and of Debian's required base system are laid out as
# symbolic links in a folder that then stands for the whole system (CMake's
# sysroot: the compiler's headers and libraries and every find_* call look
# only there). The command's configure runs against it in a fresh build
# folder; a find_package, a header or a library of any other package fails
# it, as it would fail on a fresh machine.
#
# Usage: scripts/check-package-groups.sh [-k] [COMMAND...]
#   COMMAND: run, soak, fuzz, package (default: all of them)
#   -k       keep the work folder (printed) for a look
# Needs the groups installed (as scripts/test.sh leaves them); reads dpkg's
# own lists, changes nothing outside its work folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

keep=0
while getopts "k" option; do
    case $option in
        k) keep=1 ;;
        *) echo "usage: $0 [-k] [COMMAND...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

# command | its script | configure arguments | what to build ("" = configure only)
checks=(
    "run|scripts/run.sh|--preset release|all"
    "soak|scripts/soak.sh|--preset release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_TESTS=OFF -DQN_TEST_TOOLS=ON|soak_monitor"
    "fuzz|scripts/fuzz.sh|--preset fuzz|"
    "package|scripts/package.sh|--preset release|"
)

work=$(mktemp -d /tmp/qn-package-groups-XXXXXX)
[ $keep -eq 1 ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT

# ===== Packages =====

# The groups of the first ensure-deps line of a script, quotes taken off.
script_groups() {
    grep -m1 -o 'scripts/ensure-deps.sh [^|;&)]*' "$1" | cut -d' ' -f2- | tr -d "\"'"
}

group_packages() { # GROUP...: the packages the groups list (patterns as ensure-deps takes them)
    local group file
    for group in "$@"; do
        for file in scripts/deps/$group.txt; do
            [ -f "$file" ] || { echo "check-package-groups: no group '$group'" >&2; return 1; }
            grep -v '^#' "$file" | sed '/^$/d'
        done
    done
}

# One line per installed package: name, what it provides, what it needs.
dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Architecture}|${Essential}|${Priority}|${Provides}|${Pre-Depends}, ${Depends}\n' |
    awk -F'|' -v arch="$(dpkg --print-architecture)" '$1 ~ /^ii/ && ($3 == arch || $3 == "all")' \
    >"$work/installed"

# The packages a fresh machine has after installing PACKAGE...: the required
# base system plus everything the packages depend on, recursively. Of the
# alternatives of a dependency the first one installed here is taken; a
# virtual package is resolved to the installed package providing it.
closure() {
    printf '%s\n' "$@" | awk -F'|' '
        function strip(name) {
            sub(/^[ \t]+/, "", name); sub(/[ \t(].*$/, "", name); sub(/:.*$/, "", name)
            return name
        }
        function resolve(name) {
            if (name in needs) return name
            if (name in provider) return provider[name]
            return ""
        }
        FILENAME != "-" {
            needs[$2] = $7
            if ($4 == "yes" || $5 == "required") base[$2] = 1
            n = split($6, provided, ",")
            for (i = 1; i <= n; i++) {
                p = strip(provided[i])
                if (p != "" && !(p in provider)) provider[p] = $2
            }
            next
        }
        { wanted[++count] = $0 }
        END {
            for (p in base) queue[++tail] = p
            for (i = 1; i <= count; i++) {
                p = resolve(strip(wanted[i]))
                if (p == "") { print "not installed: " wanted[i] > "/dev/stderr"; missing = 1; continue }
                queue[++tail] = p
            }
            for (head = 1; head <= tail; head++) {
                p = queue[head]
                if (p in seen) continue
                seen[p] = 1
                print p
                n = split(needs[p], deps, ",")
                for (i = 1; i <= n; i++) {
                    m = split(deps[i], alternatives, "|")
                    for (j = 1; j <= m; j++) {
                        q = resolve(strip(alternatives[j]))
                        if (q != "") { queue[++tail] = q; break }
                    }
                }
            }
            exit missing
        }' "$work/installed" -
}

# ===== The stand-in system =====

# Lays out the files of the packages (one name a line on stdin) under FOLDER
# as links to the real files, with /bin, /lib, /sbin and /lib64 merged into
# /usr as on a Debian system today.
lay_out_system() {
    local folder=$1 arch
    arch=$(dpkg --print-architecture)
    while read -r package; do
        for list in "/var/lib/dpkg/info/$package.list" "/var/lib/dpkg/info/$package:$arch.list"; do
            [ -f "$list" ] && cat "$list"
        done
    done | perl -e '
        use strict; use warnings;
        my $folder = shift;
        mkdir "$folder/usr" or die;
        for my $top (qw(bin lib sbin lib64)) {
            symlink "usr/$top", "$folder/$top" or die;
        }
        while (my $path = <STDIN>) {
            chomp $path;
            next if $path eq "" || $path eq "/." || $path =~ m{^/(proc|sys|dev|run|tmp)(/|$)};
            (my $inside = $path) =~ s{^/(bin|lib|sbin|lib64)(/|$)}{/usr/$1$2};
            next if $inside =~ m{^/(bin|lib|sbin|lib64)$};
            my $target = "$folder$inside";
            if (-d $path && !-l $path) {
                system("mkdir", "-p", $target) == 0 or die if !-d $target;
                next;
            }
            next if -e $target || -l $target || !(-e $path || -l $path);
            (my $parent = $target) =~ s{/[^/]+$}{};
            system("mkdir", "-p", $parent) == 0 or die if !-d $parent;
            symlink $path, $target or die "$target: $!";
        }' "$folder"
}

# ===== One check =====

check_command() {
    local name=$1 script=$2 arguments=$3 build_target=$4
    local groups sysroot build toolchain log
    groups=$(script_groups "$script")
    [ -n "$groups" ] || { echo "check-package-groups: $script installs no groups" >&2; return 1; }
    sysroot="$work/$name-system"
    build="$work/$name-build"
    log="$work/$name.log"
    mkdir -p "$sysroot"
    # shellcheck disable=SC2086 # the group names are words
    closure $(group_packages $groups) >"$work/$name-packages" || return 1
    lay_out_system "$sysroot" <"$work/$name-packages"

    toolchain="$work/$name-toolchain.cmake"
    cat >"$toolchain" <<EOF
set(CMAKE_SYSROOT "$sysroot")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
    local status=0
    # shellcheck disable=SC2086 # the configure arguments are words
    PKG_CONFIG_SYSROOT_DIR="$sysroot" \
        PKG_CONFIG_LIBDIR="$sysroot/usr/lib/$(gcc -dumpmachine)/pkgconfig:$sysroot/usr/share/pkgconfig" \
        cmake $arguments -B "$build" --toolchain "$toolchain" >"$log" 2>&1 || status=$?
    if [ $status -eq 0 ] && [ -n "$build_target" ]; then
        cmake --build "$build" --target "$build_target" -j "${QN_JOBS:-$(nproc)}" >>"$log" 2>&1 || status=$?
    fi
    local what="configure"
    [ -n "$build_target" ] && what="configure and build ($build_target)"
    if [ $status -ne 0 ]; then
        echo "FAIL $name: $what with only the groups '$groups' of $script:"
        grep -E -A6 'CMake Error|error:|No such file|\*\*\*' "$log" | head -40
        return 1
    fi
    echo "ok   $name: $what with only the groups '$groups' of $script ($(wc -l <"$work/$name-packages") packages)"
}

failed=0
for row in "${checks[@]}"; do
    IFS='|' read -r name script arguments build_target <<<"$row"
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    check_command "$name" "$script" "$arguments" "$build_target" || failed=$((failed + 1))
done
[ $failed -eq 0 ]
