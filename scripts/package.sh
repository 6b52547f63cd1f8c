#!/usr/bin/env bash
# Builds the Debian package of the toy: a release build with Debian's own
# compiler flags (dpkg-buildflags, hardening on), then `cpack -G DEB`, whose
# dependencies dpkg-shlibdeps reads from the binaries. Two checkouts of one
# commit give the same package, byte for byte.
# Usage: scripts/package.sh [BUILD_DIR]   (default build/package)
# Prints the package's path and how to install it. Installs the Debian
# packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build package
build=${1:-build/package}
mkdir -p "$build"
# The same bytes from any checkout: the files' dates are the changelog's, and
# no path of the checkout or of the build folder stays in the binaries. The
# maps are our own, not dpkg-buildflags' (which leaves a path with a space
# unmapped), with spaces escaped for the build's command lines.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
prefix_map() { printf -- '-ffile-prefix-map=%s=.' "$(cd "$1" && pwd | sed 's/ /\\ /g')"; }
maps="$(prefix_map "$build") $(prefix_map .)"
cmake --preset release -B "$build" \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) $maps" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) $maps" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_STRIP="$PWD/packaging/debian/strip-for-package.sh" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "${QN_JOBS:-$(nproc)}" >"$build/build.log" 2>&1 ||
    { tail -50 "$build/build.log"; exit 1; }
rm -f "$build"/quorblenimbol_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/quorblenimbol_*.deb)
echo "package: $deb"
case $deb in /*) ;; *) deb=./$deb ;; esac
echo "install it with: sudo apt install $deb"
