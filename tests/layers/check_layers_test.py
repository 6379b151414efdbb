#!/usr/bin/env python3
"""The layer check on small trees: a sound tree passes, and each planted
fault is found and named with its file and line."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# A sound tree: text at the bottom, core on it, app on core and Qt.
SOUND = {
    "text/CMakeLists.txt": "# May use: the standard library.\nadd_library(lobex_text STATIC Text.cpp)\n",
    "text/Text.h": "#pragma once\n",
    "text/Text.cpp": '#include "Text.h"\n',
    "core/CMakeLists.txt": "# May use: text, the standard library.\n"
                           "add_library(lobex_core STATIC Doc.cpp formats/Reader.cpp)\n"
                           "target_link_libraries(lobex_core PRIVATE lobex_text)\n",
    "core/Doc.h": "#pragma once\n",
    "core/Doc.cpp": '#include "Doc.h"\n#include "text/Text.h"\n#include "formats/Reader.h"\n',
    "core/formats/Reader.h": "#pragma once\n",
    "core/formats/Reader.cpp": '#include "Reader.h"\n#include "core/Doc.h"\n',
    "app/CMakeLists.txt": "# May use: core, the build settings, Qt Widgets (the window).\n"
                          "add_executable(app main.cpp)\n"
                          "target_link_libraries(app PRIVATE lobex_core lobex_settings Qt6::Widgets Qt6::Core)\n",
    "app/main.cpp": '#include "core/Doc.h"\n#include "LobexSettings.h"\n#include "Version.h"\n',
    "app/Version.h.in": "#define VERSION \"@V@\"\n",
    "tests/core/DocTest.cpp": '#include "app/Version.h"\n#include "tests/support/Any.h"\n',
    "README.md": "# Tree\n\n## Layout of the code\n\n| Folder | What | May use |\n|---|---|---|\n"
                 "| `text/` | Texts. | the standard library |\n"
                 "| `core/` | The document. | `text`, the standard library |\n"
                 "| `tests/` | Tests. | What they test. |\n\n## More\n",
}

# Each case changes or adds files of the sound tree and names the faults
# that must be reported (each a substring of one reported line).
CASES = [
    ("SoundTreePasses", {}, []),
    ("UndeclaredIncludeIsNamedWithItsLine",
     {"text/Text.cpp": '#include "Text.h"\n\n#include "core/Doc.h"\n'},
     ['text/Text.cpp:3: includes "core/Doc.h" from core, which text may not use']),
    ("IncludeOfATestHelperIsNoLayer",
     {"core/Doc.cpp": '#include "tests/support/Any.h"\n', "tests/support/Any.h": "#pragma once\n"},
     ['core/Doc.cpp:1: includes "tests/support/Any.h" from tests/support, which is no folder a library may use']),
    ("IncludeOfNoFileIsReported",
     {"core/Doc.cpp": '#include "core/Gone.h"\n'},
     ['core/Doc.cpp:1: includes "core/Gone.h", which is no file of the tree']),
    ("UndeclaredGeneratedHeaderIsReported",
     {"core/Doc.cpp": '#include "LobexSettings.h"\n'},
     ['core/Doc.cpp:1: includes "LobexSettings.h" (the build settings), which core does not declare']),
    ("UndeclaredLinkOfOurOwnIsReported",
     {"text/CMakeLists.txt": "# May use: the standard library.\nadd_library(lobex_text STATIC Text.cpp)\n\n"
                             "target_link_libraries(lobex_text\n  PUBLIC lobex_core)\n"},
     ["text/CMakeLists.txt:4: links lobex_core (core), which text may not use"]),
    ("CircleOfLinesIsReported",
     {"text/CMakeLists.txt": "# May use: core.\nadd_library(lobex_text STATIC Text.cpp)\n"},
     ["the May use lines run in a circle: core -> text -> core",
      "README.md:7: the layout table says text may use the standard library; text/CMakeLists.txt says core"]),
    ("UndeclaredQtModuleIsReported",
     {"core/CMakeLists.txt": "# May use: text, the standard library.\nadd_library(lobex_core STATIC Doc.cpp)\n"
                             "target_link_libraries(lobex_core PRIVATE lobex_text Qt6::Gui)\n"},
     ["core/CMakeLists.txt:3: links Qt6::Gui (Qt Gui), which core may not use"]),
    ("UnknownLibraryIsReported",
     {"core/CMakeLists.txt": "# May use: text.\nadd_library(lobex_core STATIC Doc.cpp)\n"
                             "target_link_libraries(lobex_core PRIVATE lobex_txt)\n"},
     ["core/CMakeLists.txt:3: links lobex_txt, which is no target of the tree",
      "README.md:8: the layout table says core may use text, the standard library; "
      "core/CMakeLists.txt says text"]),
    ("UnknownWordOnTheLineIsReported",
     {"text/CMakeLists.txt": "# May use: nothing but the standard library; no Qt.\nadd_library(lobex_text STATIC Text.cpp)\n"},
     ['text/CMakeLists.txt:1: "nothing but the standard library; no Qt" on the May use line is neither',
      "README.md:7: the layout table says text may use the standard library"]),
    ("TargetsWithoutALineAreReported",
     {"tools/CMakeLists.txt": "# The tools.\nadd_executable(tool Tool.cpp)\n", "tools/Tool.cpp": "int main() {}\n"},
     ['tools/CMakeLists.txt:1: defines targets but its first line is no "# May use:" line',
      "tools/Tool.cpp: lies in no folder with a May use line"]),
    ("ReadmeRowThatDiffersIsReported",
     {"README.md": SOUND["README.md"].replace("| `text`, the standard library |", "| `text`, Qt Gui |")},
     ["README.md:8: the layout table says core may use Qt Gui, text; core/CMakeLists.txt says text, the standard library"]),
    ("CommentedOutLinkIsNotALink",
     {"core/CMakeLists.txt": SOUND["core/CMakeLists.txt"] + "# target_link_libraries(lobex_core PRIVATE Qt6::Gui)\n"},
     []),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayersTest(unittest.TestCase):
    pass


def make_case(changes, expected):
    def run(self):
        with tempfile.TemporaryDirectory() as root:
            files = dict(SOUND)
            files.update(changes)
            write_tree(root, files)
            problems = check_layers.check(root).problems
            for fault in expected:
                self.assertTrue(any(fault in p for p in problems), f"{fault!r} not among {problems}")
            self.assertEqual(len(problems), len(expected), problems)
    return run


for name, changes, expected in CASES:
    setattr(CheckLayersTest, "test" + name, make_case(changes, expected))


if __name__ == "__main__":
    unittest.main(verbosity=2)
