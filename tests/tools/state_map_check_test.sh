#!/usr/bin/env bash
# scripts/check-state-map.py on a small fixture tree: a product source and a
# header with one variable of every kind, and a map. What must be listed
# fails the check when it is left out (the message names the variable and its
# file), what must not be listed passes unlisted, and a listed variable that
# its file does not define fails it.
# Usage: state_map_check_test.sh SOURCE_ROOT
set -uo pipefail
check="$1/scripts/check-state-map.py"
tree=$(mktemp -d /tmp/qn-state-map-XXXXXX)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform" "$tree/model" "$tree/docs" "$tree/tools"

cat >"$tree/model/kinds.h" <<'SRC'
#pragma once
extern int g_declared;
static int headerCounter;
inline int CountInHeader(void)
{
    static int headerCalls;
    return ++headerCalls + headerCounter;
}
SRC
cat >"$tree/model/kinds.cpp" <<'SRC'
#include "model/kinds.h"
#define MAKE_SLOT(name) static int name
int g_declared;
static int counter;
static const char *names[2];
static const char *const FIXED_NAMES[2] = {"a", "b"};
static const int LIMIT = 3;
constexpr int LARGEST = 9;
static void (*hook)(void);
struct Slot
{
    static int shared;
    int own;
};
int Slot::shared;
namespace inner
{
int depth;
}
MAKE_SLOT(fromMacro);
int Bump(int by)
{
    static int calls;
    static const int STEP = 2;
    int local = calls + by;
    calls += STEP;
    return local + counter + LIMIT + LARGEST + (names[0] != 0) + (FIXED_NAMES[0] != 0) +
           (hook != 0) + Slot::shared + inner::depth + fromMacro;
}
SRC
# A header no source includes is parsed on its own.
cat >"$tree/platform/alone.h" <<'SRC'
#pragma once
static int lonely;
SRC
# Not a product folder: never listed.
echo 'static int toolCounter;' >"$tree/tools/tool.cpp"

full_map() {
    cat <<'MAP'
# State

| variable | file (declared in) | what |
|---|---|---|
| `g_declared` | `model/kinds.cpp` (`model/kinds.h`) | program-wide |
| `counter`, `names`, `hook`, `shared`, `depth`, `fromMacro`, `Bump::calls` | `model/kinds.cpp` | file-level and a static local |
| `headerCounter`, `CountInHeader::headerCalls` | `model/kinds.h` | in a header |

| variable | file | what |
|---|---|---|
| `lonely` | `platform/alone.h` | in a header nobody includes |
MAP
}
printf '[{"directory": "%s", "file": "model/kinds.cpp", "command": "c++ -I%s -std=c++17 -c model/kinds.cpp"}]\n' \
    "$tree" "$tree" >"$tree/compile_commands.json"
git -C "$tree" init -q && git -C "$tree" add -A . >/dev/null

failures=0
# NAME | sed on the map ("-": the full map) | expected status | text the output must hold.
# The full map lists exactly the eleven variables, no constant among them.
cases=(
    "everything listed|-|0|check-state-map: 11 variables, all in docs/state.md"
    "file-level static left out|s/\`counter\`, //|1|model/kinds.cpp:4: not in docs/state.md: \`counter\`"
    "static local left out|s/, \`Bump::calls\`//|1|\`Bump::calls\` (static local of Bump() in model/kinds.cpp)"
    "pointer table of const strings left out|s/\`names\`, //|1|\`names\` (file-level, in model/kinds.cpp)"
    "function pointer left out|s/\`hook\`, //|1|\`hook\`"
    "static data member left out|s/\`shared\`, //|1|\`shared\`"
    "namespace member left out|s/\`depth\`, //|1|\`depth\`"
    "variable made by a macro left out|s/\`fromMacro\`, //|1|\`fromMacro\`"
    "program-wide variable left out|/g_declared/d|1|\`g_declared\`"
    "static in a header left out|s/\`headerCounter\`, //|1|model/kinds.h:3: not in docs/state.md: \`headerCounter\`"
    "static local in a header left out|s/, \`CountInHeader::headerCalls\`//|1|\`CountInHeader::headerCalls\`"
    "header no source includes left out|/lonely/d|1|\`lonely\` (file-level, in platform/alone.h)"
    "listed under another file|s/platform\/alone.h/platform\/other.h/|1|\`lonely\` (file-level, in platform/other.h), but platform/other.h defines no such variable"
    "listed but not defined|s/\`counter\`, /\`counter\`, \`gone\`, /|1|lists \`gone\`"
    "constant listed as a variable|s/\`counter\`, /\`counter\`, \`LIMIT\`, /|1|lists \`LIMIT\`"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name edit status text <<<"$c"
    if [ "$edit" = "-" ]; then full_map; else full_map | sed "$edit"; fi >"$tree/docs/state.md"
    output=$("$check" --root "$tree" "$tree/compile_commands.json" 2>&1)
    got=$?
    if [ "$got" != "$status" ] || ! grep -qF -- "$text" <<<"$output"; then
        echo "FAILED: $name (status $got, expected $status; wanted: $text)"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] && echo "all ${#cases[@]} cases passed"
exit $((failures > 0))
