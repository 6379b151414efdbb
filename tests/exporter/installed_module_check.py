#!/usr/bin/env python3
"""lobex-export as installed finds its sheet module, and only a sheet loads it.

The build is installed with cmake --install into a fresh prefix: the module
lies in LIBDIR/lobex/ without the executable bits; the installed program
draws the same PNG as the built one with that module (the dynamic loader's
report names it), and the same SVG and a CSV with no Qt library and no
module loaded. The installed tree, moved whole to another folder, still
finds its module there.

usage: installed_module_check.py CMAKE BUILD_DIR BUILT_LOBEX_EXPORT LIBDIR PATTERN
"""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(program, form, pattern, folder):
    """Runs a format to standard output; gives (status, output, the objects the loader initialized)."""
    report = os.path.join(folder, "loader")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8", LD_DEBUG="libs", LD_DEBUG_OUTPUT=report)
    done = subprocess.run([program, "-q", "-f", form, "-o", "-", pattern], capture_output=True, env=env)
    loaded = []
    for name in os.listdir(folder):
        if name.startswith("loader."):
            with open(os.path.join(folder, name), errors="replace") as lines:
                loaded += re.findall(r"calling init: (\S+)", lines.read())
            os.remove(os.path.join(folder, name))
    check(done.returncode == 0, f"{program} -f {form}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout, loaded


def qt(loaded):
    return [path for path in loaded if os.path.basename(path).startswith("libQt")]


def check_tree(prefix, libdir, pattern, built_png, built_svg, folder, where):
    program = os.path.join(prefix, "bin", "lobex-export")
    module = os.path.join(prefix, libdir, "lobex", "lobex-export-sheets.so")
    check(os.path.isfile(module), f"{where}: no module at {module}")
    if not os.path.isfile(module):
        return
    check(stat.S_IMODE(os.stat(module).st_mode) == 0o644, f"{where}: the module's mode is not 644")
    png, loaded = run(program, "png", pattern, folder)
    check(png == built_png, f"{where}: the installed program draws another PNG")
    modules = [path for path in loaded if os.path.basename(path) == "lobex-export-sheets.so"]
    check(len(modules) == 1 and os.path.realpath(modules[0]) == os.path.realpath(module),
          f"{where}: the PNG was drawn with {modules}, not {module}")
    check(qt(loaded), f"{where}: the PNG loaded no Qt library")
    svg, loaded = run(program, "svg", pattern, folder)
    check(svg == built_svg and svg.startswith(b"<?xml"), f"{where}: the installed program draws another SVG")
    check(not qt(loaded), f"{where}: the SVG loaded {qt(loaded)}")
    check(not [path for path in loaded if "lobex-export-sheets" in path], f"{where}: the SVG loaded the module")
    csv, loaded = run(program, "csv", pattern, folder)
    check(csv.count(b",") > 300, f"{where}: no CSV written")
    check(not qt(loaded), f"{where}: the CSV export loaded {qt(loaded)}")
    check(not [path for path in loaded if "lobex-export-sheets" in path], f"{where}: the CSV loaded the module")


def main(arguments):
    if len(arguments) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, build, built, libdir, pattern = arguments
    with tempfile.TemporaryDirectory(prefix="lobex-installed-") as folder:
        built_png, _ = run(built, "png", pattern, folder)
        built_svg, _ = run(built, "svg", pattern, folder)
        prefix = os.path.join(folder, "usr")
        done = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True)
        if done.returncode != 0:
            print(done.stdout.decode(), done.stderr.decode(), file=sys.stderr)
            return 1
        check_tree(prefix, libdir, pattern, built_png, built_svg, folder, "installed")
        moved = os.path.join(folder, "moved")
        shutil.move(prefix, moved)
        check_tree(moved, libdir, pattern, built_png, built_svg, folder, "moved")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
