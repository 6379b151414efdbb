#!/usr/bin/env python3
"""Writes COUNT pattern files into FOLDER for the batch benchmarks: variants
of the bundled samples (two .fig for each .pat), their values scaled and
turned by a fixed pseudo-random sequence, so every run gets the same files.

    make_patterns.py COUNT FOLDER
"""
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SAMPLES = ["examples/leg-mount.fig", "examples/face-mount.fig", "examples/ridge-site.pat"]


def split_fig(data):
    """Header block with its end mark, then the lines after it."""
    end = data.index(b"\x03") + 1
    return data[:end], data[end:].split(b"\r\n")


def varied(values, rng):
    factor = rng.uniform(0.5, 1.0)
    turn = rng.randrange(360)
    turned = values[turn:] + values[:turn]
    return [b"%.4f" % (float(v) * factor) if v.strip() else v for v in turned]


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    count, folder = int(arguments[0]), arguments[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(703)
    samples = [open(os.path.join(ROOT, s), "rb").read() for s in SAMPLES]
    for n in range(count):
        kind = n % 3
        data = samples[kind]
        if kind == 2:
            lines = data.split(b"\r\n")
            lines[:360] = varied(lines[:360], rng)
            name = f"p{n:04d}.pat"
            out = b"\r\n".join(lines)
        else:
            header, lines = split_fig(data)
            # lines[0] is the rest of the header line, then 360 horizontal
            # values, the line between the blocks, 360 vertical values.
            lines[1:361] = varied(lines[1:361], rng)
            lines[362:722] = varied(lines[362:722], rng)
            name = f"p{n:04d}.fig"
            out = header + b"\r\n".join(lines)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
