#!/usr/bin/env python3
"""SPLAT! itself reads the .az files lobex-export writes.

A transmitter site (its .qth with our .az and an .lrp beside it) and one
receiver at each of 18 bearings, at the pattern's maximum, in its deepest
null and behind the maximum: SPLAT!'s path report gives "tx antenna
pattern towards rx" (three decimals), which must match our relative field
toward the azimuth SPLAT! reports, within 0.0005, for the pattern as loaded
and rotated. A pattern with a null of -95 dB must give SPLAT! a finite
attenuation there, not 0 (an infinite loss).

usage: splat_end_to_end_check.py LOBEX_EXPORT EXAMPLES_DIR
Exit status 77 (skipped) when the splat program is not installed.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def export(program, form, source, output, *more):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    done = subprocess.run([program, "-q", "-f", form, *more, "-o", output, source], capture_output=True, env=env)
    check(done.returncode == 0, f"lobex-export -f {form} {' '.join(more)}: {done.stderr.decode()}")


def fcc_field(path):
    with open(path) as source:
        rows = [line.strip().split(",") for line in source if line.strip()]
    return [float(value) for _, value in rows]


def destination(latitude, west_longitude, bearing, kilometres):
    """The point at a distance and bearing, SPLAT!'s west-positive longitude."""
    radius = 6371.0
    phi1, delta, theta = math.radians(latitude), kilometres / radius, math.radians(bearing)
    phi2 = math.asin(math.sin(phi1) * math.cos(delta) + math.cos(phi1) * math.sin(delta) * math.cos(theta))
    east = math.atan2(math.sin(theta) * math.sin(delta) * math.cos(phi1),
                      math.cos(delta) - math.sin(phi1) * math.sin(phi2))
    return math.degrees(phi2), west_longitude - math.degrees(east)


def splat_report(work, bearing):
    """SPLAT!'s azimuth to the receiver and its pattern value toward it."""
    latitude, longitude = destination(40.5, 75.5, bearing, 8.0)
    with open(os.path.join(work, "rx.qth"), "w") as out:
        out.write(f"rx\n{latitude:.6f}\n{longitude:.6f}\n30 feet\n")
    report = os.path.join(work, "tx-to-rx.txt")
    if os.path.exists(report):
        os.remove(report)
    subprocess.run(["splat", "-t", "tx", "-r", "rx"], cwd=work, capture_output=True, timeout=120)
    with open(report, encoding="latin-1") as source:
        text = source.read()
    azimuth = re.search(r"Azimuth to rx: ([\d.]+) degrees", text)
    pattern = re.search(r"tx antenna pattern towards rx: ([\d.]+) \(([-\w.]+) dB\)", text)
    # SPLAT! leaves the pattern line out where the pattern is 1 (no
    # attenuation): the link summary is there, the line is not.
    summary = "Summary For The Link Between tx and rx" in text
    check(azimuth is not None and (pattern is not None or summary), f"bearing {bearing}: SPLAT!'s report: {text}")
    if azimuth is None or (pattern is None and not summary):
        return None, None, None
    if pattern is None:
        return float(azimuth.group(1)), 1.0, "0.00"
    return float(azimuth.group(1)), float(pattern.group(1)), pattern.group(2)


def expected_at(field, azimuth):
    """Our field at SPLAT!'s azimuth: at the whole degree, or between two."""
    below = int(math.floor(azimuth)) % 360
    above = (below + 1) % 360
    t = azimuth - math.floor(azimuth)
    return field[int(round(azimuth)) % 360], field[below] * (1 - t) + field[above] * t


def main():
    program, examples = sys.argv[1:3]
    if shutil.which("splat") is None:
        print("splat is not installed (Debian package splat); skipped")
        return 77
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "tx.qth"), "w") as out:
            out.write("tx\n40.5\n75.5\n100 feet\n")
        with open(os.path.join(work, "tx.lrp"), "w") as out:
            out.write("15.000\n0.005\n301.000\n98.500\n5\n0\n0.50\n0.90\n1000.0\n")
        leg = os.path.join(examples, "leg-mount.fig")
        for rotation in ([], ["-r", "90"], ["-r", "-35"]):
            export(program, "splat-az", leg, os.path.join(work, "tx.az"), *rotation)
            csv = os.path.join(work, "field.csv")
            export(program, "fcc-csv", leg, csv, *rotation)
            field = fcc_field(csv)
            maximum = max(field)
            field = [value / maximum for value in field]
            peak = field.index(1.0)
            null = field.index(min(field))
            for bearing in [*range(0, 360, 20), peak, null, (peak + 180) % 360]:
                azimuth, value, _ = splat_report(work, bearing)
                if azimuth is None:
                    continue
                whole, between = expected_at(field, azimuth)
                check(min(abs(value - whole), abs(value - between)) <= 0.0005 + 1e-9,
                      f"rotation {rotation} bearing {bearing} (SPLAT! azimuth {azimuth}): SPLAT! {value}, "
                      f"ours {whole:.4f} / {between:.4f}")

        # A deep null reaches SPLAT! as a finite attenuation.
        nulls = os.path.join(work, "nulls.csv")
        with open(nulls, "w") as out:
            out.writelines(f"{a},{10 ** (-95 / 20) if 85 <= a <= 95 else 1.0:.10f}\n" for a in range(360))
        export(program, "splat-az", nulls, os.path.join(work, "tx.az"))
        _, value, db = splat_report(work, 90)
        check(db is not None and re.fullmatch(r"-\d+\.\d+", db or "") and -96 <= float(db) <= -94,
              f"a -95 dB null: SPLAT! reads {value} ({db} dB)")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
