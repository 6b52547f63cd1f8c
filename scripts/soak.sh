#!/usr/bin/env bash
# Runs the real program on a virtual X display for a set time with scripted
# input (drags, '1' and '2' held, never 'P') and watches it every second
# (tools/soak_monitor): after a 10 s warm-up its resident memory must stay
# within 1 MiB of the highest value of the first fifth of the run after it
# (10 s at least) and its X resources constant, its window shape must change
# every second, and on Esc it must exit with 0 having written its settings.
#
# Usage: scripts/soak.sh [-t SECONDS] [-b BUILD_DIR] [-n] [--valgrind] [--build-only]
#   -t          length of the run (default 600; with --valgrind 20)
#   -b          build folder (default build/soak: an optimised build with
#               debug information, no sanitizers, which would grow memory)
#   -n          the packages are known to be there: do not check them
#   --valgrind  a short run under valgrind --leak-check=full instead: passes
#               when the program exits cleanly and valgrind finds no block
#               definitely lost that our own code allocated
#   --build-only  build the program and the monitor, run nothing
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=
build=build/soak
valgrind=0
build_only=0
check_deps=1
while [ $# -gt 0 ]; do
    case $1 in
        -t) seconds=$2; shift 2 ;;
        -b) build=$2; shift 2 ;;
        --valgrind) valgrind=1; shift ;;
        --build-only) build_only=1; shift ;;
        -n) check_deps=0; shift ;;
        *) echo "usage: $0 [-t SECONDS] [-b BUILD_DIR] [-n] [--valgrind] [--build-only]" >&2; exit 2 ;;
    esac
done
[ -n "$seconds" ] || { [ $valgrind -eq 1 ] && seconds=20 || seconds=600; }

[ $check_deps -eq 0 ] || scripts/ensure-deps.sh build run test-reliability
mkdir -p "$(dirname "$build")"
cmake --preset release -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_TESTS=OFF -DQN_TEST_TOOLS=ON \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target quorblenimbol soak_monitor -j "${QN_JOBS:-4}" \
    >"$build.build.log" 2>&1 || { tail -50 "$build.build.log"; exit 1; }
build=$(cd "$build" && pwd)
[ $build_only -eq 1 ] && exit 0

# The program runs in a folder of its own: the model beside it, no settings
# file yet, so the run must create one.
work=$(mktemp -d /tmp/qn-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build/nimbol.3ds" "$work/" 2>/dev/null || cp resources/nimbol.3ds "$work/"

# ===== The soak =====
if [ $valgrind -eq 0 ]; then
    log="$build/soak.log"
    echo "soak: $seconds s of the program on Xvfb (every sample in $log)"
    status=0
    # Blocks of 32 KiB and more are mapped on their own and go back to the
    # system when freed, so that the resident size follows the memory in use
    # and not the high-water mark of a fragmented heap (the GL driver's
    # frame-to-frame blocks would otherwise creep it up with no leak at all).
    GLIBC_TUNABLES=glibc.malloc.mmap_threshold=32768:glibc.malloc.trim_threshold=131072 \
        scripts/with-xvfb.sh 24 "$build/tools/soak_monitor/soak_monitor" --folder "$work" \
        --seconds "$seconds" -- "$build/quorblenimbol" >"$log" 2>&1 || status=$?
    grep -E '^soak:' "$log" || tail -20 "$log"
    exit $status
fi

# ===== The leak check =====
log="$build/valgrind.log"
monitor_log="$build/valgrind-soak.log"
echo "soak: $seconds s of the program under valgrind --leak-check=full (log in $log)"
status=0
scripts/with-xvfb.sh 24 "$build/tools/soak_monitor/soak_monitor" --folder "$work" \
    --seconds "$seconds" --exit-only --start-timeout 240 --exit-timeout 240 -- \
    valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=40 --fullpath-after= --log-file="$log" "$build/quorblenimbol" \
    >"$monitor_log" 2>&1 || status=$?
grep -E '^soak:' "$monitor_log" || tail -20 "$monitor_log"
[ $status -eq 0 ] || exit $status

# A block is ours when the first frame past the allocator is in our source
# tree, or is in Xlib on the way from our code (a region or image we made).
# Leaks inside the GL driver and the libraries' own caches are not ours.
ours=$(awk -v root="$root/" '
    function verdict() {
        if (block != "" && mine) { print block; count++ }
        block = ""; mine = 0; walking = 0
    }
    /definitely lost in loss record/ { verdict(); block = $0 "\n"; walking = 1; decided = 0; next }
    walking && /(at|by) 0x/ {
        block = block $0 "\n"
        if (decided) next
        if ($0 ~ /vg_replace_malloc|vgpreload|operator new|\(in .*libc\.so|\(in .*libstdc\+\+/) next
        if (index($0, root)) { mine = 1; decided = 1; next }
        if ($0 ~ /libX11|libXext|libxcb/) next
        decided = 1; next
    }
    walking && /^==[0-9]+== *$/ { verdict(); next }
    END { verdict(); exit count > 0 }
' "$log") || { echo "$ours"; echo "soak: FAIL: definite leaks of our own (above; all in $log)"; exit 1; }
grep -E 'definitely lost:|ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== */valgrind: /'
echo "soak: no definite leaks of our own"
