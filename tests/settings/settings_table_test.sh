#!/usr/bin/env bash
# The one table of settings: every file made from app/settings_table.txt is
# current in the tree; a field added to the table (in a copy of those files)
# reaches the record, its checks, the defaults, the settings tool's fields
# and each document's table, and the copy's code compiles with the
# record's checks holding; a table that does not add up to 1348 bytes is
# refused.
# Usage: settings_table_test.sh SOURCE_DIR WORK_DIR CXX
set -uo pipefail
source_dir=$1
work=$2
cxx=$3
# shellcheck source=../support/shell_checks.sh
. "$(dirname "$0")/../support/shell_checks.sh"
generator="$source_dir/cmake/QnSettingsTable.cmake"
made=(app/settings_record.h app/settings_fields.cpp docs/settings.md
      packaging/linux/quorblenimbol-settings.6 packaging/windows/README.txt)

cmake -DQN_SOURCE_DIR="$source_dir" -DQN_MODE=check -P "$generator" >"$work.check.log" 2>&1 &&
    pass "the tree's files are current" || fail "stale: $(cat "$work.check.log")"

# A copy of the table and of what is made from it.
rm -rf "$work"
for file in app/settings_table.txt app/settings.h "${made[@]}"; do
    mkdir -p "$work/$(dirname "$file")"
    cp "$source_dir/$file" "$work/$file"
done
table="$work/app/settings_table.txt"
sed -i 's/^firstText | bytes\[1024\] | | carried through$/firstText | bytes[1016] | | carried through\
newSetting | int32 | 7 | what a new setting does\
newRatio | float32 | 2.5 | a second new one/' "$table"
cmake -DQN_SOURCE_DIR="$work" -DQN_MODE=check -P "$generator" >/dev/null 2>&1 &&
    fail "a changed table is not seen as making the files stale"
cmake -DQN_SOURCE_DIR="$work" -DQN_MODE=write -P "$generator" >"$work/write.log" 2>&1 ||
    fail "write: $(cat "$work/write.log")"
seen() { grep -q -F -e "$2" "$work/$1" && pass "$1: $2" || fail "$1 lacks '$2'"; }
seen app/settings_record.h "int32_t newSetting;"
seen app/settings_record.h "float newRatio;"
seen app/settings_fields.cpp "static_assert(offsetof(Settings, newSetting) == 1016"
seen app/settings_fields.cpp "static_assert(offsetof(Settings, addressText) == 1024"
seen app/settings_fields.cpp '{"newRatio", 1020, 4, SETTINGS_FLOAT32},'
seen app/settings_fields.cpp "g_settings.newSetting = 7;"
seen app/settings_fields.cpp "g_settings.newRatio = 2.5f;"
seen docs/settings.md '| 1016 | `newSetting` | int32 | 7 | what a new setting does |'
seen packaging/linux/quorblenimbol-settings.6 '.BR newRatio " (offset 1020, float32, default 2.5)"'
seen packaging/windows/README.txt "  1016    newSetting       int32            7          what a new setting does"
# The copy's record and checks, with the program's own settings header.
"$cxx" -std=c++17 -fsyntax-only -I"$work" -I"$source_dir" "$work/app/settings_fields.cpp" \
    >"$work/compile.log" 2>&1 && pass "the new record compiles with its checks" ||
    fail "the new record: $(cat "$work/compile.log")"

# Refused: fields that do not make 1348 bytes.
sed -i 's/^firstText | bytes\[1016\]/firstText | bytes[1020]/' "$table"
cmake -DQN_SOURCE_DIR="$work" -DQN_MODE=write -P "$generator" >"$work/refused.log" 2>&1 &&
    fail "a table of 1352 bytes was taken" ||
    { grep -q "make 1352 bytes" "$work/refused.log" && pass "a table of 1352 bytes is refused" ||
        fail "1352 bytes: $(cat "$work/refused.log")"; }
finish_checks
