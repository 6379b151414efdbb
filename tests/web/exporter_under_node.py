#!/usr/bin/env python3
"""lobex-export built to WebAssembly and run under Node gives the native
program's outputs byte for byte: standard output, standard error and exit
status, over the examples and the test data in every text format, and with
rotation, scaling, a reference and --kind.

    exporter_under_node.py NATIVE_LOBEX_EXPORT NODE_LOBEX_EXPORT_JS SOURCE_ROOT

Exit status 77 (skipped) only when node or the WebAssembly build is missing.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
from pathlib import Path

FORMATS = ["text", "csv", "comstudy", "stats", "fcc-table", "check", "nsma", "msi", "edx", "fcc-csv", "splat-az",
           "fcc-elevation-xml"]


def main():
    native, node_js, root = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    node = shutil.which("node")
    if node is None or not node_js.exists():
        print(f"SKIPPED: {'node' if node is None else node_js} is missing (Debian package emscripten; "
              "scripts/build-web.sh builds the module)")
        return 77
    inputs = sorted(p for folder in ["examples", "tests/data/app", "tests/data/core", "tests/data/export",
                                     "tests/data/exporter", "tests/data/formats", "tests/data/fuzz",
                                     "tests/data/sheet"]
                    for p in (root / folder).iterdir() if p.is_file())
    runs = [["--format", f, "--output", "-", str(p)] for p in inputs for f in FORMATS]
    runs += [["--format", f, "--polarization", "v", "--output", "-", str(p)] for p in inputs
             for f in ["text", "csv", "comstudy", "msi"]]
    reference = str(root / "tests/data/exporter/authorized.pat")
    runs += [["--format", f, "--compare", reference, "--output", "-", str(p)] for p in inputs
             for f in ["stats", "check"]]
    runs += [["--rotate", "45", "--scale", "max", "--format", f, "--output", "-", str(p)] for p in inputs
             for f in ["text", "stats"]]
    runs += [["--kind", k, "--format", "stats", "--output", "-", str(p)] for p in inputs[:6]
             for k in ["fig", "pat", "nsma", "columns"]]
    runs += [["--format", "nope", str(inputs[0])], ["--help"], ["--version"], ["--format", "text"]]
    environment = dict(os.environ, LC_ALL="C")

    def both(arguments):
        ran = []
        for command in ([native], [node, "--no-experimental-fetch", str(node_js)]):
            result = subprocess.run(command + arguments, capture_output=True, env=environment, timeout=120)
            ran.append((result.returncode, result.stdout, result.stderr))
        return arguments, ran[0], ran[1]

    differ = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for arguments, want, got in pool.map(both, runs):
            for part, name in ((0, "status"), (1, "standard output"), (2, "standard error")):
                if want[part] != got[part]:
                    differ += 1
                    shown = want[part] if part == 0 else want[part][:300]
                    print(f"DIFFERS ({name}): lobex-export {' '.join(arguments)}\n  native: {shown!r}\n"
                          f"  wasm:   {got[part] if part == 0 else got[part][:300]!r}")
                    break
    print(f"{len(runs) - differ} of {len(runs)} runs identical ({len(inputs)} inputs)")
    return 0 if differ == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
