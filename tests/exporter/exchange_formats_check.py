#!/usr/bin/env python3
"""The exchange formats lobex-export writes, read by parsers of their own.

Each parser here follows the public description of its format, not the
suite's readers: NSMA WG16.99.050 ("KEY:,value," lines, cuts opened by
PATCUT, POLARI, NUPOIN and FSTLST, the file closed by ENDFIL:,EOF), MSI /
Planet (keyword lines, HORIZONTAL and VERTICAL blocks of angle and
attenuation), EDX (quoted name, gain, pattern type; azimuth,value pairs
ended by 999), SPLAT! .az (bearing, then azimuth and normalized field) and
the FCC's elevation XML (elevationPattern, elevationData points of
depressionAgle and fieldValue), read with xml.etree.
Levels are compared absolutely: V against H, deep nulls, the fixture's own
numbers.

usage: exchange_formats_check.py LOBEX_EXPORT EXAMPLES_DIR TEST_DATA_DIR
"""

import math
import os
import re
import subprocess
import sys
import tempfile
from xml.etree import ElementTree

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(program, *arguments, expect=0):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    done = subprocess.run([program, "-q", *arguments], capture_output=True, env=env)
    check(done.returncode == expect,
          f"{' '.join(arguments)}: exit {done.returncode}, wanted {expect}: {done.stderr.decode()}")
    return done.stdout.decode("latin-1"), done.stderr.decode()


def lines_of(text):
    return [line.strip() for line in text.replace("\r\n", "\n").split("\n")]


# NSMA WG16.99.050 -----------------------------------------------------------

def parse_nsma(text):
    header, cuts = {}, []
    rows = [line for line in lines_of(text) if line]
    check(rows and rows[-1] == "ENDFIL:,EOF,", f"NSMA: last line {rows[-1]!r}, wanted ENDFIL:,EOF,")
    i = 0
    while i < len(rows):
        match = re.fullmatch(r"([A-Z0-9]{6}):,(.*),", rows[i])
        check(match is not None, f"NSMA: not a KEY:,value, line: {rows[i]!r}")
        if match is None:
            return header, cuts
        key, value = match.group(1), match.group(2)
        if key != "PATCUT":
            if not cuts:
                header[key] = value
            i += 1
            continue
        cut = {"PATCUT": value}
        i += 1
        for wanted in ("POLARI", "NUPOIN", "FSTLST"):
            match = re.fullmatch(r"([A-Z0-9]{6}):,(.*),", rows[i])
            check(match is not None and match.group(1) == wanted, f"NSMA: {wanted} expected, got {rows[i]!r}")
            cut[wanted] = match.group(2)
            i += 1
        count = int(cut["NUPOIN"])
        points = []
        for _ in range(count):
            angle, value = rows[i].rstrip(",").split(",")
            points.append((float(angle), float(value)))
            i += 1
        first, last = (float(x) for x in cut["FSTLST"].split(","))
        check(points[0][0] == first and points[-1][0] == last, f"NSMA: FSTLST {cut['FSTLST']} against the points")
        cut["points"] = points
        cuts.append(cut)
    check(int(header.get("NUMCUT", "-1")) == len(cuts), f"NSMA: NUMCUT {header.get('NUMCUT')} for {len(cuts)} cuts")
    date = header.get("DTDATA", "")
    check(date == "" or re.fullmatch(r"(19|20)\d\d(0[1-9]|1[0-2])(0[1-9]|[12]\d|3[01])", date),
          f"NSMA: DTDATA {date!r} is not yyyymmdd")
    for key in ("LOWFRQ", "HGHFRQ"):
        check(header.get(key, "") == "" or re.fullmatch(r"\d+(\.\d+)?", header[key]),
              f"NSMA: {key} {header.get(key)!r} is not a number")
    check(header.get("GUNITS") in ("DBI/DBR", "DBD/DBR"), f"NSMA: GUNITS {header.get('GUNITS')!r}")
    return header, cuts


# MSI / Planet ---------------------------------------------------------------

def parse_msi(text):
    keywords, blocks = {}, {}
    rows = [line for line in lines_of(text) if line]
    i = 0
    while i < len(rows):
        word, _, rest = rows[i].partition(" ")
        if word in ("HORIZONTAL", "VERTICAL") and rest.strip().isdigit():
            count = int(rest)
            values = []
            for row in rows[i + 1:i + 1 + count]:
                angle, attenuation = row.split()
                check(float(attenuation) >= 0, f"MSI: negative attenuation {row!r}")
                values.append((float(angle), float(attenuation)))
            check(len(values) == count, f"MSI: {word} announces {count}, holds {len(values)}")
            blocks[word] = values
            i += 1 + count
            continue
        keywords[word] = rest.strip()
        i += 1
    return keywords, blocks


# EDX and SPLAT! ---------------------------------------------------------------

def parse_edx(text):
    rows = [line for line in lines_of(text) if line]
    match = re.fullmatch(r"'([^']*)',\s*(-?[\d.]+),\s*([12])", rows[0])
    check(match is not None, f"EDX: first line {rows[0]!r}")
    check(rows[-1] == "999", "EDX: the azimuth values do not end with 999")
    values = {}
    for row in rows[1:-1]:
        azimuth, value = (float(x) for x in row.split(","))
        values[azimuth] = value
    return values


def parse_splat(text):
    rows = [line for line in lines_of(text) if line]
    float(rows[0])  # the bearing
    values = {}
    for row in rows[1:]:
        azimuth, value = row.split()
        check(len(value.partition(".")[2]) >= 7, f"SPLAT!: {value} has fewer than 7 decimals")
        values[float(azimuth)] = float(value)
        check(0 < float(value) <= 1, f"SPLAT!: {row!r} is not a normalized field above 0")
    return values


def fcc_values(program, source, polarization):
    text, _ = run(program, "-f", "fcc-csv", "-p", polarization, "-o", "-", source)
    return {float(a): float(v) for a, v in (row.split(",") for row in lines_of(text) if row)}


def main():
    program, examples, data = sys.argv[1:4]
    leg = os.path.join(examples, "leg-mount.fig")

    # NSMA keeps V relative to H: one 0 dB reference for both cuts.
    horizontal, vertical = fcc_values(program, leg, "h"), fcc_values(program, leg, "v")
    common = max(max(horizontal.values()), max(vertical.values()))
    text, _ = run(program, "-f", "nsma", "-o", "-", leg)
    header, cuts = parse_nsma(text)
    check(header.get("DTDATA") == "20240314", f"NSMA: DTDATA {header.get('DTDATA')!r} for March 14  2024")
    check(header.get("LOWFRQ") == header.get("HGHFRQ") and header.get("LOWFRQ"), "NSMA: LOWFRQ and HGHFRQ")
    for cut in cuts:
        field = horizontal if cut["POLARI"] == "H/H" else vertical
        for angle, db in cut["points"]:
            wanted = field[(angle + 360) % 360] / common
            check(abs(10 ** (db / 20) - wanted) < 0.0007,
                  f"NSMA {cut['POLARI']} {angle}: {db} dB, wanted {20 * math.log10(wanted):.2f} dB")
    check(abs(vertical[210] - 0.350) < 0.0005, f"leg-mount V at 210: {vertical[210]}")

    # MSI through NSMA and back holds the fixture's gain, tilt, maker and
    # elevation cut.
    panel = os.path.join(data, "formats", "panel-tilt.msi")
    with open(panel, encoding="latin-1") as source:
        fixture_keywords, fixture_blocks = parse_msi(source.read())
    with tempfile.TemporaryDirectory() as work:
        adf = os.path.join(work, "panel.adf")
        run(program, "-f", "nsma", "-o", adf, panel)
        with open(adf, encoding="latin-1", newline="") as written:
            header, cuts = parse_nsma(written.read())
        check(header.get("ANTMAN") == fixture_keywords["MAKE"], f"NSMA: ANTMAN {header.get('ANTMAN')!r}")
        check(header.get("MODNUM") == fixture_keywords["NAME"], f"NSMA: MODNUM {header.get('MODNUM')!r}")
        check(header.get("GUNITS") == "DBD/DBR" and float(header.get("MDGAIN", "nan")) == 10.0,
              f"NSMA: gain {header.get('MDGAIN')!r} {header.get('GUNITS')!r}")
        check(float(header.get("ELTILT", "nan")) == 3.0, f"NSMA: ELTILT {header.get('ELTILT')!r}")
        check(float(header.get("LOWFRQ", "nan")) == 98.1, f"NSMA: LOWFRQ {header.get('LOWFRQ')!r}")
        check([cut["PATCUT"] for cut in cuts] == ["AZ", "EL"], f"NSMA: cuts {[c['PATCUT'] for c in cuts]}")
        text, _ = run(program, "-f", "msi", "-o", "-", adf)
    keywords, blocks = parse_msi(text)
    for word in ("NAME", "MAKE", "COMMENT", "POLARIZATION"):
        check(keywords.get(word) == fixture_keywords[word], f"MSI: {word} {keywords.get(word)!r}")
    for word in ("FREQUENCY", "TILT"):
        check(float(keywords.get(word, "nan")) == float(fixture_keywords[word]), f"MSI: {word} {keywords.get(word)}")
    check(re.fullmatch(r"10(\.0*)? dBd", keywords.get("GAIN", "")), f"MSI: GAIN {keywords.get('GAIN')!r}")
    for block in ("HORIZONTAL", "VERTICAL"):
        check(block in blocks, f"MSI: no {block} block")
        for (angle, attenuation), (fixture_angle, fixture_attenuation) in zip(blocks.get(block, []),
                                                                             fixture_blocks[block]):
            check(angle == fixture_angle and abs(attenuation - fixture_attenuation) <= 0.0101,
                  f"MSI {block} {angle}: {attenuation}, fixture {fixture_attenuation}")

    # EDX's first line holds the gain in dBi: the fixture's 10 dBd is 12.15.
    text, _ = run(program, "-f", "edx", "-o", "-", panel)
    first = re.fullmatch(r"'([^']*)',\s*(-?[\d.]+),\s*([12])", lines_of(text)[0])
    check(first is not None and abs(float(first.group(2)) - 12.15) < 1e-9,
          f"EDX: gain of 10 dBd on the first line {lines_of(text)[0]!r}, wanted 12.15 (dBi)")

    # The elevation cut as CSV: the fixture's VERTICAL block, at depression
    # angles (above the horizon negative), in angle order.
    text, _ = run(program, "-f", "elevation-csv", "-o", "-", panel)
    rows = [row for row in lines_of(text) if row]
    check(rows[0] == "Depression angle,Relative field", f"elevation-csv: heading {rows[0]!r}")
    angles = []
    for row in rows[1:]:
        angle, field = (float(x) for x in row.split(","))
        angles.append(angle)
        source = angle % 360
        wanted = 10 ** (-dict(fixture_blocks["VERTICAL"])[source] / 20)
        check(abs(field - wanted) <= 0.0006 * wanted, f"elevation-csv {angle}: {field}, fixture {wanted:.5f}")
    check(angles == sorted(angles) and len(angles) == 360 and -180 < angles[0] and angles[-1] <= 180,
          "elevation-csv: angles not in order from above -180 to 180")
    run(program, "-f", "elevation-csv", "-o", "-", leg, expect=1)

    # The same cut as the FCC's elevation XML, read with xml.etree: the
    # namespace, one elevationData per degree from -90 to 90 in order, each
    # a depressionAgle and a fieldValue, the fixture's values within the
    # four decimals written; beyond 90 degrees left out and said so.
    text, error = run(program, "-f", "fcc-elevation-xml", "-o", "-", panel)
    namespace = "{http://mb.fcc.gov/elevationPattern}"
    try:
        root = ElementTree.fromstring(text.encode("latin-1"))
    except ElementTree.ParseError as problem:
        root = None
        check(False, f"fcc-elevation-xml: not well-formed XML: {problem}")
    if root is not None:
        check(root.tag == namespace + "elevationPattern", f"fcc-elevation-xml: root {root.tag!r}")
        angles = []
        for point in root:
            check(point.tag == namespace + "elevationData", f"fcc-elevation-xml: element {point.tag!r}")
            children = [child.tag for child in point]
            check(children == [namespace + "depressionAgle", namespace + "fieldValue"],
                  f"fcc-elevation-xml: point holds {children}")
            if len(children) != 2:
                continue
            angle, field = float(point[0].text), float(point[1].text)
            angles.append(angle)
            wanted = max(0.001, 10 ** (-dict(fixture_blocks["VERTICAL"])[angle % 360] / 20))
            check(abs(field - wanted) <= 0.00005 + 1e-12, f"fcc-elevation-xml {angle}: {field}, fixture {wanted:.5f}")
        check(angles == [float(a) for a in range(-90, 91)], f"fcc-elevation-xml: angles {angles[:3]}..{angles[-3:]}")
    check("the 179 cut points more than 90 degrees from the horizon" in error,
          f"fcc-elevation-xml: the points beyond 90 degrees not named: {error!r}")
    check("the azimuth pattern" in error, f"fcc-elevation-xml: the azimuth pattern not named: {error!r}")
    _, error = run(program, "-f", "fcc-elevation-xml", "-o", "-", leg, expect=1)
    check("holds no horizontal elevation cut" in error, f"fcc-elevation-xml of leg-mount: {error!r}")

    # Deep nulls survive SPLAT! and EDX: -95 dB is not 0.
    with tempfile.TemporaryDirectory() as work:
        csv = os.path.join(work, "nulls.csv")
        levels = {a: 1.0 for a in range(360)}
        levels.update({90: 10 ** (-95 / 20), 180: 10 ** (-70 / 20)})
        with open(csv, "w") as out:
            out.writelines(f"{a},{levels[a]:.10f}\n" for a in range(360))
        for form, parse in (("splat-az", parse_splat), ("edx", parse_edx)):
            text, _ = run(program, "-f", form, "-o", "-", csv)
            values = parse(text)
            for azimuth in (90, 180):
                check(values.get(azimuth, 0) > 0 and
                      abs(20 * math.log10(values[azimuth] / levels[azimuth])) < 0.01,
                      f"{form} azimuth {azimuth}: {values.get(azimuth)} for {levels[azimuth]:.3g}")

    # A polarization the file does not hold is refused with the reason.
    ridge = os.path.join(examples, "ridge-site.pat")
    for form in ("splat-az", "edx", "fcc-csv", "msi"):
        text, error = run(program, "-f", form, "-p", "v", "-o", "-", ridge, expect=1)
        check(text == "", f"{form} -p v of a file without V wrote {len(text)} bytes")
        check("holds no vertical polarization" in error, f"{form} -p v: {error!r}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
