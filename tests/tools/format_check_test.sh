#!/usr/bin/env bash
# scripts/check-format.sh on a small fixture repository: a tracked file as
# .clang-format lays it out passes, one laid out otherwise fails and is named,
# and a check that could not list the tracked files (git absent, git failing,
# no C/C++ file tracked) fails loudly instead of passing on nothing.
# Usage: format_check_test.sh SOURCE_ROOT
set -uo pipefail
source_root=$1
# shellcheck source=../support/shell_checks.sh
. "$source_root/tests/support/shell_checks.sh"
work=$(mktemp -d /tmp/qn-format-check-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A repository with the project's check and style, and one tracked file.
make_repository() { # FOLDER FILE_TEXT
    mkdir -p "$1/scripts" "$1/model"
    cp "$source_root/scripts/check-format.sh" "$1/scripts/"
    cp "$source_root/.clang-format" "$1/"
    printf '%s' "$2" >"$1/model/sample.cpp"
    git -C "$1" init -q && git -C "$1" add -A
}
make_repository "$work/formatted" $'int Sample(int value)\n{\n    return value + 1;\n}\n'
make_repository "$work/unformatted" $'int Sample(int value) { return value+1; }\n'
make_repository "$work/no-sources" ''
git -C "$work/no-sources" rm -q --cached model/sample.cpp
make_repository "$work/broken-git" $'int Sample(int value)\n{\n    return value + 1;\n}\n'
rm -rf "$work/broken-git/.git/objects" "$work/broken-git/.git/refs"

# The tools the check needs, without git.
mkdir -p "$work/no-git-bin"
for tool in bash env dirname grep clang-format; do
    ln -s "$(command -v "$tool")" "$work/no-git-bin/$tool"
done

# repository | PATH | status | text the output must hold
cases=(
    "formatted|$PATH|0|"
    "unformatted|$PATH|1|not formatted: model/sample.cpp"
    "formatted|$work/no-git-bin|1|git is needed"
    "broken-git|$PATH|1|git ls-files failed"
    "no-sources|$PATH|1|named no C/C++ files"
)
check_script_table "$work" scripts/check-format.sh "${cases[@]}"
finish_checks
