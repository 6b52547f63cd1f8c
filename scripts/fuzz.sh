#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a set time, all at once, each
# from its seeds: tests/fuzz/seeds/<check>/, the shipped model and the
# model and settings fixtures of the tests. Prints executions, coverage and
# crashes per target; exits non-zero when any target found a crash.
#
# Usage: scripts/fuzz.sh [-t SECONDS] [-b BUILD_DIR] [-n] [TARGET...]
#   -t  seconds per target (default 600)
#   -b  build folder (default build/fuzz)
#   -n  the packages are known to be there: do not check them
#   TARGET: model, shape, settings (default: every target that builds)
# A crashing input is kept in BUILD_DIR/fuzz-artifacts/<target>/; shrink it
# with `fuzz_<target> -minimize_crash=1 FILE` and add it under
# tests/fuzz/regressions/<target>/, where the replay test runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=600
build=build/fuzz
check_deps=1
while getopts "t:b:n" option; do
    case $option in
        t) seconds=$OPTARG ;;
        b) build=$OPTARG ;;
        n) check_deps=0 ;;
        *) echo "usage: $0 [-t SECONDS] [-b BUILD_DIR] [-n] [TARGET...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

[ $check_deps -eq 0 ] || scripts/ensure-deps.sh build test-reliability
mkdir -p "$(dirname "$build")"
cmake --preset fuzz -B "$build" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target qn_fuzz -j "${QN_JOBS:-4}" >"$build.build.log" 2>&1 ||
    { tail -50 "$build.build.log"; exit 1; }
build=$(cd "$build" && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for binary in "$build"/tests/fuzz/fuzz_*; do
        [ -x "$binary" ] && targets+=("${binary##*/fuzz_}")
    done
fi

# ===== Seeds =====
seed_folders() {
    local target=$1
    local seeds="$build/fuzz-seeds/$target"
    rm -rf "$seeds"
    mkdir -p "$seeds"
    [ -d "tests/fuzz/seeds/$target" ] && cp tests/fuzz/seeds/"$target"/* "$seeds"/ 2>/dev/null
    [ -d "tests/fuzz/regressions/$target" ] && cp tests/fuzz/regressions/"$target"/* "$seeds"/ 2>/dev/null
    case $target in
        model)
            [ -f resources/nimbol.3ds ] && cp resources/nimbol.3ds "$seeds"/
            find tests -path tests/fuzz -prune -o -name '*.3ds' -type f -print |
                while read -r f; do cp "$f" "$seeds/fixture-$(echo "$f" | tr / _)"; done ;;
        settings)
            find tests -path tests/fuzz -prune -o -name '*.cfg' -type f -print |
                while read -r f; do cp "$f" "$seeds/fixture-$(echo "$f" | tr / _)"; done ;;
    esac
    echo "$seeds"
}

# ===== Runs =====
declare -A pids logs
for target in "${targets[@]}"; do
    binary="$build/tests/fuzz/fuzz_$target"
    [ -x "$binary" ] || { echo "fuzz: no target '$target'" >&2; exit 2; }
    seeds=$(seed_folders "$target")
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    rm -f "$artifacts"/*
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096
             -artifact_prefix="$artifacts/")
    [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")
    # The largest model seed sets the input size; the shipped model may be big.
    [ "$target" = model ] && options+=(-max_len=$(( $(find "$seeds" -type f -printf '%s\n' | sort -n | tail -1) + 4096 )))
    logs[$target]="$build/fuzz-$target.log"
    (cd "$artifacts" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
        exec "$binary" "${options[@]}" "$corpus" "$seeds") >"${logs[$target]}" 2>&1 &
    pids[$target]=$!
done
echo "fuzz: ${targets[*]} for ${seconds} s each (logs in $build/fuzz-*.log)"

status=0
for target in "${targets[@]}"; do
    wait "${pids[$target]}" || true
done

# ===== Figures =====
printf '%-10s %12s %10s %8s %8s %8s %8s\n' target executions exec/s cov ft corpus crashes
for target in "${targets[@]}"; do
    log=${logs[$target]}
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corpus=$(find "$build/fuzz-corpus/$target" -type f | wc -l)
    crashes=$(find "$build/fuzz-artifacts/$target" -type f | wc -l)
    printf '%-10s %12s %10s %8s %8s %8s %8s\n' "$target" "${executions:-?}" "${rate:-?}" \
        "${cov:-?}" "${ft:-?}" "$corpus" "$crashes"
    if [ "$crashes" -ne 0 ] || [ -z "$executions" ]; then
        status=1
        echo "--- $target: see $log" >&2
        grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY' "$log" | head -5 >&2 || true
        find "$build/fuzz-artifacts/$target" -type f >&2
    fi
done
exit $status
