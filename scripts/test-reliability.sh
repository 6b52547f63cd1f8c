#!/usr/bin/env bash
# The reliability runs for CI: every fuzz target for 60 s at once under
# AddressSanitizer and UndefinedBehaviorSanitizer (scripts/fuzz.sh), the
# 60-second soak of the program on Xvfb and a short run under valgrind's
# leak check (scripts/soak.sh). The soak build is made while the fuzzers run.
# Exits non-zero when any of them fails.
#
# Usage: scripts/test-reliability.sh [-f FUZZ_SECONDS] [-s SOAK_SECONDS] [-v VALGRIND_SECONDS]
#                                    [-b BUILD_ROOT]   (builds in BUILD_ROOT/fuzz and /soak; default build)
set -uo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=60
soak_seconds=60
valgrind_seconds=15
build_root=build
while getopts "f:s:v:b:" option; do
    case $option in
        f) fuzz_seconds=$OPTARG ;;
        s) soak_seconds=$OPTARG ;;
        v) valgrind_seconds=$OPTARG ;;
        b) build_root=$OPTARG ;;
        *) echo "usage: $0 [-f FUZZ_SECONDS] [-s SOAK_SECONDS] [-v VALGRIND_SECONDS] [-b BUILD_ROOT]" >&2; exit 2 ;;
    esac
done

scripts/ensure-deps.sh build run test-reliability || exit 1
start=$SECONDS
passed=0
failed=()
step() { # NAME COMMAND...: runs one step and counts it
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed+=("$name"); fi
}

scripts/fuzz.sh -n -t "$fuzz_seconds" -b "$build_root/fuzz" &
fuzz_pid=$!
step "soak build" scripts/soak.sh -n --build-only -b "$build_root/soak"
step fuzz wait $fuzz_pid

if [[ " ${failed[*]} " != *" soak build "* ]]; then
    step soak scripts/soak.sh -n -t "$soak_seconds" -b "$build_root/soak"
    step valgrind scripts/soak.sh -n --valgrind -t "$valgrind_seconds" -b "$build_root/soak"
fi

[ ${#failed[@]} -eq 0 ] || echo "reliability: failed: ${failed[*]}" >&2
echo "reliability runs took $((SECONDS - start)) s"
echo "reliability: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
