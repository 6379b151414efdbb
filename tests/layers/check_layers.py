#!/usr/bin/env python3
"""Checks the layers of the source tree against what each folder declares.

The first line of each folder's CMakeLists.txt says what the folder may use:

    # May use: geometry, core, Qt Widgets.

The items are folders of the tree (core, sheet/qt, viewer/values, ...) and
the outside parts named in OUTSIDE below; a note in parentheses after an
item is allowed and ignored. This script fails, naming file and line, on

- an #include "..." of a folder the including folder does not declare,
- a target_link_libraries entry of a folder or outside library not declared,
- a May use line with a word it does not know, or a folder that holds a
  build target without such a line,
- a cycle among the declared folders,
- a row of README.md's layout table whose "May use" column differs from
  the folder's line.

Usage: check_layers.py <source tree>. Tests, benchmarks and fuzz targets
(tests/, bench/, fuzz/) may use anything and are not checked.
"""

import os
import re
import sys

# Outside parts a folder may name, and the link targets that stand for them.
OUTSIDE = {
    "the standard library": [],
    "the build settings": ["lobex_settings"],
    "Qt Core": ["Qt6::Core"],
    "Qt Gui": ["Qt6::Gui"],
    "Qt Widgets": ["Qt6::Widgets"],
    "Qt PrintSupport": ["Qt6::PrintSupport"],
    "Qt Svg": ["Qt6::Svg"],
    "libcurl": ["CURL::libcurl"],
    "libpng": ["PNG::PNG"],
    "zlib": ["ZLIB::ZLIB"],
    "libsodium": ["PkgConfig::SODIUM"],
    "xcb": ["PkgConfig::XCB"],
    "fontconfig": ["PkgConfig::FONTCONFIG"],
    "FreeType": ["PkgConfig::FREETYPE"],
    "HarfBuzz": ["PkgConfig::HARFBUZZ"],
}
# A Qt module brings the modules it is built on.
IMPLIED = {
    "Qt Gui": ["Qt Core"],
    "Qt Widgets": ["Qt Gui", "Qt Core"],
    "Qt Svg": ["Qt Gui", "Qt Core"],
    "Qt PrintSupport": ["Qt Widgets", "Qt Gui", "Qt Core"],
}
# Headers the build writes, by name, and what they belong to.
GENERATED = {"LobexSettings.h": "the build settings"}

UNCHECKED_TOP = {"tests", "bench", "fuzz", "examples", "docs", "scripts", "cmake"}
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc")
MAY_USE = re.compile(r"^#\s*May use:\s*(.*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TARGET_DEF = re.compile(r"\b(?:add_library|add_executable|qt_add_executable)\(\s*([A-Za-z0-9_.+-]+)")
LINK_CALL = re.compile(r"\btarget_link_libraries\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}


def parse_items(text):
    """The items of a May use list; raises ValueError on an unknown word."""
    text = re.sub(r"\([^)]*\)", "", text).replace("`", "").strip()
    if text.endswith("."):
        text = text[:-1]
    items = []
    for part in re.split(r",|\band\b", text):
        item = part.strip()
        if item.endswith(" only"):
            item = item[: -len(" only")].strip()
        if item.endswith("/"):
            item = item[:-1]
        if item:
            items.append(item)
    return items


class Tree:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.may_use = {}      # folder -> set of items
        self.line_text = {}    # folder -> the line as written
        self.targets = {}      # our target -> folder

    def problem(self, where, text):
        self.problems.append(f"{where}: {text}")

    def skipped(self, relative_dir):
        top = relative_dir.split("/")[0]
        return top in UNCHECKED_TOP or top.startswith("build") or top.startswith(".")

    def walk(self):
        for directory, subdirs, files in os.walk(self.root):
            relative = os.path.relpath(directory, self.root).replace(os.sep, "/")
            if relative == ".":
                relative = ""
            subdirs[:] = sorted(d for d in subdirs
                                if not self.skipped(f"{relative}/{d}".lstrip("/"))
                                and not os.path.exists(os.path.join(directory, d, "CMakeCache.txt")))
            yield relative, sorted(files)

    def read_folders(self):
        for folder, files in self.walk():
            if "CMakeLists.txt" not in files or folder == "":
                continue
            path = f"{folder}/CMakeLists.txt"
            with open(os.path.join(self.root, path), encoding="utf-8") as f:
                text = f.read()
            first = text.splitlines()[0] if text else ""
            match = MAY_USE.match(first)
            defined = TARGET_DEF.findall(text)
            if not match:
                if defined:
                    self.problem(f"{path}:1", "defines targets but its first line is no \"# May use:\" line")
                continue
            self.line_text[folder] = match.group(1)
            self.may_use[folder] = set(parse_items(match.group(1)))
            for target in defined:
                self.targets[target] = folder
        for folder, items in self.may_use.items():
            for item in sorted(items):
                if item not in OUTSIDE and item not in self.may_use:
                    self.problem(f"{folder}/CMakeLists.txt:1",
                                 f"\"{item}\" on the May use line is neither a folder nor a known outside part")

    def allowed(self, folder, item):
        if item == folder:
            return True
        declared = self.may_use[folder]
        if item in declared:
            return True
        return any(item in IMPLIED.get(d, []) for d in declared)

    def owner(self, relative_path):
        """The folder a file of the tree belongs to: the nearest one with a May use line."""
        folder = os.path.dirname(relative_path)
        while folder:
            if folder in self.may_use:
                return folder
            folder = os.path.dirname(folder)
        return None

    def check_includes(self):
        for folder, files in self.walk():
            sources = [f for f in files if f.endswith(SOURCE_ENDINGS)]
            if not sources:
                continue
            for name in sources:
                path = f"{folder}/{name}".lstrip("/")
                includer = self.owner(path)
                if includer is None:
                    self.problem(path, "lies in no folder with a May use line")
                    continue
                with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                    lines = f.read().splitlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if match:
                        self.check_include(includer, f"{path}:{number}", folder, match.group(1))

    def check_include(self, includer, where, folder, header):
        beside = os.path.normpath(os.path.join(folder, header)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(self.root, beside)):
            target = beside
        elif os.path.isfile(os.path.join(self.root, header)):
            target = header
        elif header in GENERATED:
            item = GENERATED[header]
            if not self.allowed(includer, item):
                self.problem(where, f"includes \"{header}\" ({item}), which {includer} does not declare")
            return
        elif os.path.isfile(os.path.join(self.root, folder, header + ".in")):
            return  # written by the build from a template beside the includer
        else:
            self.problem(where, f"includes \"{header}\", which is no file of the tree")
            return
        used = self.owner(target)
        if used is None:
            self.problem(where, f"includes \"{header}\" from {os.path.dirname(target) or 'the top'}, "
                                "which is no folder a library may use")
        elif not self.allowed(includer, used):
            self.problem(where, f"includes \"{header}\" from {used}, which {includer} may not use "
                                f"(its May use line: {self.line_text[includer]})")

    def check_links(self):
        outside_by_target = {t: item for item, targets in OUTSIDE.items() for t in targets}
        for folder in sorted(self.may_use):
            path = f"{folder}/CMakeLists.txt"
            with open(os.path.join(self.root, path), encoding="utf-8") as f:
                text = f.read()
            text_without_comments = re.sub(r"#[^\n]*", "", text)
            for call in LINK_CALL.finditer(text_without_comments):
                line = text_without_comments.count("\n", 0, call.start()) + 1
                tokens = call.group(1).split()[1:]
                for token in tokens:
                    if token in LINK_KEYWORDS or "${" in token or "$<" in token:
                        continue
                    if token in self.targets:
                        item = self.targets[token]
                    elif token in outside_by_target:
                        item = outside_by_target[token]
                    else:
                        self.problem(f"{path}:{line}", f"links {token}, which is no target of the tree "
                                                        "nor a known outside library")
                        continue
                    if not self.allowed(folder, item):
                        self.problem(f"{path}:{line}", f"links {token} ({item}), which {folder} may not use "
                                                        f"(its May use line: {self.line_text[folder]})")

    def check_cycles(self):
        state = {}

        def visit(folder, trail):
            if state.get(folder) == "done":
                return
            if state.get(folder) == "open":
                cycle = trail[trail.index(folder):] + [folder]
                self.problem(f"{folder}/CMakeLists.txt:1", "the May use lines run in a circle: " + " -> ".join(cycle))
                return
            state[folder] = "open"
            for item in sorted(self.may_use[folder]):
                if item in self.may_use and item != folder:
                    visit(item, trail + [folder])
            state[folder] = "done"

        for folder in sorted(self.may_use):
            visit(folder, [])

    def check_readme(self):
        path = os.path.join(self.root, "README.md")
        if not os.path.isfile(path):
            return
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        in_layout = False
        column = None
        for number, line in enumerate(lines, 1):
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout of the code"
                column = None
                continue
            if not in_layout or not line.startswith("|"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if column is None:
                if "May use" in cells:
                    column = cells.index("May use")
                continue
            if len(cells) <= column or set(cells[0]) <= set("-: "):
                continue
            folder = cells[0].replace("`", "").strip().rstrip("/")
            if folder not in self.may_use:
                continue
            try:
                listed = set(parse_items(cells[column]))
            except ValueError:
                listed = set()
            if listed != self.may_use[folder]:
                self.problem(f"README.md:{number}",
                             f"the layout table says {folder} may use {', '.join(sorted(listed)) or 'nothing'}; "
                             f"{folder}/CMakeLists.txt says {', '.join(sorted(self.may_use[folder]))}")


def check(root):
    tree = Tree(root)
    tree.read_folders()
    tree.check_includes()
    tree.check_links()
    tree.check_cycles()
    tree.check_readme()
    return tree


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py <source tree>", file=sys.stderr)
        return 2
    tree = check(argv[1])
    for problem in tree.problems:
        print(problem)
    if tree.problems:
        print(f"{len(tree.problems)} layer fault(s)")
        return 1
    print(f"{len(tree.may_use)} folders, every include and link declared")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
