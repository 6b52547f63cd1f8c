#!/usr/bin/env bash
# Fails when a tracked C/C++ file of the product, its tests and tools differs from what
# .clang-format makes of it, and names each such file. To mend one:
# clang-format -i FILE.
# Debian 12's clang-format 14 and Debian 13's 19 lay out a few constructs
# differently (a lambda as a call's last argument, a lambda whose one statement
# does not fit a line, a lambda's brace in a braced list); the code is written
# in the forms both lay out alike, so that the check gives one verdict on both.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "check-format: $*" >&2
    exit 1
}
command -v git >/dev/null || fail "git is needed to list the tracked files, and it is not installed"
command -v clang-format >/dev/null || fail "clang-format is not installed"

# The listing is taken whole first: a failing git would otherwise leave an
# empty list, and an empty list passes.
listing=$(git ls-files -- 'app/*' 'display/*' 'model/*' 'render/*' 'scene/*' 'platform/*' 'tests/*' 'tools/*') ||
    fail "git ls-files failed: no list of the files to check"
mapfile -t files < <(grep -E '\.(c|cc|cpp|h|hpp)$' <<<"$listing" || true)
[ ${#files[@]} -gt 0 ] || fail "git ls-files named no C/C++ files: nothing was checked"

status=0
for file in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        status=1
    fi
done
exit "$status"
