#!/usr/bin/env python3
"""xmllint, an XML tool of its own, takes the FCC elevation XML lobex-export
writes: well formed, and valid against fcc-elevation-pattern.xsd, the schema
written here from the format's description. Both angle conventions of the
sources are tried: MSI's 0..359 and NSMA's -180..180 (the MSI fixture
through NSMA). Exit 77 (skipped) without xmllint.

usage: fcc_elevation_xml_schema_check.py LOBEX_EXPORT SCHEMA TEST_DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    program, schema, data = sys.argv[1:4]
    xmllint = shutil.which("xmllint")
    if xmllint is None:
        print("xmllint is not installed (Debian: libxml2-utils); the schema check was not run")
        return 77
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    failures = []
    panel = os.path.join(data, "formats", "panel-tilt.msi")
    with tempfile.TemporaryDirectory() as work:
        adf = os.path.join(work, "panel.adf")
        subprocess.run([program, "-q", "-f", "nsma", "-o", adf, panel], env=env, check=True, capture_output=True)
        for source in (panel, adf):
            written = os.path.join(work, os.path.basename(source) + ".xml")
            done = subprocess.run([program, "-q", "-f", "fcc-elevation-xml", "-o", written, source], env=env,
                                  capture_output=True)
            if done.returncode != 0:
                failures.append(f"{source}: exit {done.returncode}: {done.stderr.decode()}")
                continue
            for arguments in (["--noout"], ["--noout", "--schema", schema]):
                lint = subprocess.run([xmllint, *arguments, written], capture_output=True)
                if lint.returncode != 0:
                    failures.append(f"xmllint {' '.join(arguments)} {os.path.basename(written)}: "
                                    f"{lint.stderr.decode()}")
        # The schema itself refuses what the FCC's pattern cannot hold, so a
        # pass above means something.
        bad = os.path.join(work, "bad.xml")
        with open(bad, "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                      '<elevationPattern xmlns="http://mb.fcc.gov/elevationPattern">\n'
                      '<elevationData><depressionAgle>-91.000</depressionAgle><fieldValue>1.0000</fieldValue>'
                      '</elevationData>\n'
                      '<elevationData><depressionAgle>0.000</depressionAgle><fieldValue>0.0000</fieldValue>'
                      '</elevationData>\n</elevationPattern>\n')
        lint = subprocess.run([xmllint, "--noout", "--schema", schema, bad], capture_output=True)
        if lint.returncode == 0:
            failures.append("the schema takes an angle of -91 and a field of 0")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
