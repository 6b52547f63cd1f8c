#!/usr/bin/env bash
# Fails when a tracked C/C++ file of the product, its tests and tools differs from what
# .clang-format makes of it, and names each such file. To mend one:
# clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- 'app/*' 'display/*' 'model/*' 'render/*' 'scene/*' 'platform/*' 'tests/*' 'tools/*' |
                     grep -E '\.(c|cc|cpp|h|hpp)$')
status=0
for file in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        status=1
    fi
done
exit "$status"
