#!/usr/bin/env python3
"""A sheet of lobex-export loads one Qt plugin: the offscreen platform.

Every format the sheet module draws (png, pdf, exhibit) is written with
the dynamic loader reporting what it initialized, in an environment that
names a desktop session's input method and theme. Of Qt's plugins only the
offscreen platform may be loaded: no image format (the PDF writer would
load them all to ask what it could write), input method or theme. Each
file is written whole, and the PDF holds its picture and fonts all the same.
The svg sheet, drawn by the program itself, loads neither the module nor
any plugin.

usage: sheet_plugins_check.py LOBEX_EXPORT PATTERN
"""

import os
import re
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def export(program, form, pattern, folder):
    """Writes one file; gives (its bytes, the Qt plugins the loader initialized)."""
    output = os.path.join(folder, "sheet." + form)
    report = os.path.join(folder, "loader")
    env = dict(os.environ, LC_ALL="C.UTF-8", LD_DEBUG="libs", LD_DEBUG_OUTPUT=report,
               QT_IM_MODULE="ibus", QT_QPA_PLATFORMTHEME="gtk3", XDG_CURRENT_DESKTOP="GNOME")
    done = subprocess.run([program, "-q", "-f", form, "-o", output, pattern], capture_output=True, env=env)
    initialized = []
    for name in os.listdir(folder):
        if name.startswith("loader."):
            with open(os.path.join(folder, name), errors="replace") as lines:
                initialized += re.findall(r"calling init: (\S+)", lines.read())
            os.remove(os.path.join(folder, name))
    check(done.returncode == 0, f"-f {form}: status {done.returncode}: {done.stderr.decode()}")
    plugins = sorted({path.split("/plugins/", 1)[1] for path in initialized if "/plugins/" in path})
    data = b""
    if os.path.exists(output):
        with open(output, "rb") as file:
            data = file.read()
        os.remove(output)
    return data, plugins, initialized


def main(program, pattern):
    with tempfile.TemporaryDirectory() as folder:
        for form, opening, ending in [("png", b"\x89PNG\r\n\x1a\n", b"IEND\xaeB`\x82"),
                                      ("svg", b"<?xml", b"</svg>\n"),
                                      ("pdf", b"%PDF-", b"%%EOF\n"),
                                      ("exhibit", b"%PDF-", b"%%EOF\n")]:
            data, plugins, initialized = export(program, form, pattern, folder)
            module = any(path.endswith("lobex-export-sheets.so") for path in initialized)
            if form == "svg":
                check(not module and plugins == [], f"-f svg: loaded the module or plugins: {plugins}")
            else:
                check(module, f"-f {form}: the sheet module was not loaded: {initialized}")
                check(plugins == ["platforms/libqoffscreen.so"], f"-f {form}: Qt plugins loaded: {plugins}")
            check(data.startswith(opening) and data.endswith(ending),
                  f"-f {form}: not a whole file: {data[:16]!r} .. {data[-16:]!r}")
            if form in ("pdf", "exhibit"):
                check(b"/Subtype /Image" in data, f"-f {form}: the logo is missing")
                check(data.count(b"/FontFile2") >= 2, f"-f {form}: the fonts are not embedded")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
