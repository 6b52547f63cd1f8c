#!/usr/bin/env python3
"""Every variable of the product that outlives a call is listed in docs/state.md.

What counts: each variable with static storage that a product file
(platform/, model/, display/, render/, scene/, app/) defines and that can be
written: namespace-scope definitions (with or without `static`), `static`
locals in functions and static data members. A variable can be written when
its type, array bounds taken off, is not const; a pointer counts unless the
pointer itself is const. So `static const` scalars, `constexpr` values,
`static const char *const` tables and the constant math records do not count;
`extern` declarations do not count (the definition does, in its own file);
locals without `static` and parameters do not.

How: each product source is parsed by clang as the build compiles it (the
include folders and definitions of its line in compile_commands.json), and
clang's own AST (-ast-dump=json) says which declarations are variables, where
they are, in which function, with what storage and type. A text scanner would
have to understand declarators, macros and comments; the compiler already
does. Headers are reached through the sources that include them; a tracked
product header that no source includes is parsed on its own. A source that
names QN_DIAGNOSTICS is parsed a second time with it defined, so the
developer build's variables are seen too.

The map: every Markdown table of docs/state.md with a "variable" column and a
"file" (or "defined in") column. In the variable column every name in
backticks is one variable: `name` for a file-level variable, `Function::name`
for a static local of that function. The file column names the file that
defines it, as a path from the source root in backticks. A row may list
several variables of one file.

Fails, naming the variable and its file, when a variable is missing from the
map, and when the map lists a variable that its file does not define.

Usage: scripts/check-state-map.py [--root DIR] [BUILD_DIR/compile_commands.json]
       (default build/ci/compile_commands.json; --root: the source tree to
       check, this one by default; its own test checks a small fixture tree)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PRODUCT_FOLDERS = ("platform", "model", "display", "render", "scene", "app")
STATE_MAP = "docs/state.md"
CLANG = "clang++"
# Flags of a compile line that change what the parser sees.
KEPT_FLAG = re.compile(r"^(-I|-isystem|-D|-U|-std=|-include)")
SCOPE_KINDS = ("FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl")


def is_product_file(path):
    rel = os.path.relpath(path, ROOT)
    return not rel.startswith("..") and rel.split(os.sep)[0] in PRODUCT_FOLDERS


def parse_flags(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    flags = []
    i = 1
    while i < len(words):
        word = words[i]
        if word in ("-I", "-isystem", "-D", "-U", "-include") and i + 1 < len(words):
            flags += [word, words[i + 1]]
            i += 2
            continue
        if KEPT_FLAG.match(word):
            flags.append(word)
        i += 1
    return flags


def type_is_writable(qual_type):
    """Whether an object of this type (as clang spells it) can be written."""
    t = re.sub(r"(\s*\[[^\]]*\])+$", "", qual_type.strip())
    if re.search(r"\(\s*\*\s*const\s*\)", t):
        return False
    if "*" in t or "&" in t:
        return not re.search(r"\bconst\s*$", t)
    return not re.search(r"\bconst\b", t)


class AstWalk:
    """Walks clang's JSON dump in the order it was written: a location names
    its file only when it differs from the location written before it."""

    def __init__(self):
        self.file = None
        self.line = None
        self.found = []
        self.files = set()

    def location(self, loc):
        if not isinstance(loc, dict):
            return
        if "spellingLoc" in loc or "expansionLoc" in loc:
            self.location(loc.get("spellingLoc"))
            self.location(loc.get("expansionLoc"))
            return
        if "file" in loc:
            self.file = loc["file"]
            self.files.add(loc["file"])
        if "line" in loc:
            self.line = loc["line"]

    def locations_of(self, node):
        self.location(node.get("loc"))
        line_file, line = self.file, self.line
        rng = node.get("range", {})
        self.location(rng.get("begin"))
        self.location(rng.get("end"))
        return line_file, line

    def node(self, node, scope, function):
        kind = node.get("kind")
        where, line = self.locations_of(node)
        if kind == "VarDecl":
            self.variable(node, where, line, scope, function)
        inner_scope, inner_function = scope, function
        if kind in SCOPE_KINDS:
            inner_scope, inner_function = "function", node.get("name")
        elif kind in ("CXXRecordDecl", "ClassTemplateDecl") and scope != "function":
            inner_scope = "record"
        for key, value in node.items():
            if key in ("loc", "range"):
                continue
            if isinstance(value, dict) and "kind" in value:
                self.node(value, inner_scope, inner_function)
            elif isinstance(value, list):
                for child in value:
                    if isinstance(child, dict) and "kind" in child:
                        self.node(child, inner_scope, inner_function)

    def variable(self, node, where, line, scope, function):
        storage = node.get("storageClass")
        if node.get("isImplicit") or not where or not is_product_file(where):
            return
        if scope == "function" and storage != "static" and not node.get("tls"):
            return
        if storage == "extern" and "init" not in node:
            return
        if scope == "record" and storage != "static":
            return
        if node.get("constexpr") or not type_is_writable(node.get("type", {}).get("qualType", "")):
            return
        rel = os.path.relpath(os.path.realpath(where), ROOT)
        name = node.get("name")
        self.found.append((rel, function if scope == "function" else None, name, line))


def variables_of(source, flags, root):
    global ROOT
    ROOT = root  # the worker's own copy of the module
    command = [CLANG, "-x", "c++", "-fsyntax-only", "-w", "-Xclang", "-ast-dump=json"] + flags + [source]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        return None, None, "clang could not parse %s:\n%s" % (os.path.relpath(source, ROOT), run.stderr[-4000:])
    walk = AstWalk()
    walk.node(json.loads(run.stdout), "file", None)
    reached = [os.path.relpath(os.path.realpath(f), ROOT) for f in walk.files if is_product_file(f)]
    return walk.found, reached, None


def tracked_product_files():
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "--"] + list(PRODUCT_FOLDERS),
                            capture_output=True, text=True, check=True).stdout.split()
    return [f for f in listed if f.endswith((".cpp", ".h"))]


def parse_jobs(compile_commands):
    jobs = set()
    for entry in json.load(open(compile_commands)):
        source = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
        if not is_product_file(source):
            continue
        flags = tuple(parse_flags(entry))
        jobs.add((source, flags))
        if "QN_DIAGNOSTICS" in open(source, errors="replace").read():
            jobs.add((source, flags + ("-DQN_DIAGNOSTICS=1",)))
    return jobs


def run_parses(jobs):
    found, reached, errors = set(), set(), []
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        results = pool.map(variables_of, [j[0] for j in jobs], [list(j[1]) for j in jobs], [ROOT] * len(jobs))
        for variables, files, error in results:
            if error:
                errors.append(error)
            else:
                found.update(variables)
                reached.update(files)
    return found, reached, errors


def map_entries():
    """(files, function or None, name, line) for every variable docs/state.md
    lists: the files are those of the row's file column."""
    entries = []
    variable_col = file_col = None
    for number, line in enumerate(open(os.path.join(ROOT, STATE_MAP)), 1):
        if not line.startswith("|"):
            variable_col = file_col = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if variable_col is None:
            names = [c.lower() for c in cells]
            variable_col = next((i for i, c in enumerate(names) if c.startswith("variable")), None)
            file_col = next((i for i, c in enumerate(names) if c.startswith(("file", "defined in"))), None)
            if variable_col is None or file_col is None:
                variable_col = file_col = None
            continue
        if set(line.strip()) <= set("|-: "):
            continue
        files = frozenset(re.findall(r"`([^`]+)`", cells[file_col]))
        for token in re.findall(r"`([^`]+)`", cells[variable_col]):
            function, _, name = token.rpartition("::")
            entries.append((files, function or None, name, number))
    return entries


def describe(rel, function, name):
    where = "static local of %s() in %s" % (function, rel) if function else "file-level, in %s" % rel
    return "`%s` (%s)" % ("%s::%s" % (function, name) if function else name, where)


def main():
    global ROOT
    args = sys.argv[1:]
    if args[:1] == ["--root"] and len(args) > 1:
        ROOT = os.path.realpath(args[1])
        args = args[2:]
    compile_commands = args[0] if args else os.path.join(ROOT, "build/ci/compile_commands.json")
    if not os.path.exists(compile_commands):
        print("check-state-map: no %s; configure a build first (cmake --preset ci)" % compile_commands)
        return 2
    jobs = parse_jobs(compile_commands)
    found, reached, errors = run_parses(jobs)
    alone = [(os.path.join(ROOT, h), ("-std=c++17", "-I" + ROOT)) for h in tracked_product_files() if h not in reached]
    more, _, more_errors = run_parses(alone)
    found |= more
    errors += more_errors
    for error in errors:
        print("check-state-map: " + error)
    if errors:
        return 1

    listed = map_entries()
    bad = 0
    for rel, function, name, line in sorted(found, key=lambda v: (v[0], v[3] or 0, v[2])):
        if not any(rel in files and (function, name) == (fn, n) for files, fn, n, _ in listed):
            print("%s:%s: not in %s: %s" % (rel, line, STATE_MAP, describe(rel, function, name)))
            print("    add `%s` with `%s` in its file column to a table of %s" %
                  ("%s::%s" % (function, name) if function else name, rel, STATE_MAP))
            bad = 1
    for files, function, name, number in listed:
        if not any(f in files and (function, name) == (fn, n) for f, fn, n, _ in found):
            print("%s:%d: lists %s, but %s defines no such variable" %
                  (STATE_MAP, number, describe(", ".join(sorted(files)) or "(no file)", function, name),
                   " or ".join(sorted(files)) or "the row names no file that"))
            bad = 1
    if not bad:
        print("check-state-map: %d variables, all in %s" % (len({v[:3] for v in found}), STATE_MAP))
    return bad


if __name__ == "__main__":
    sys.exit(main())
