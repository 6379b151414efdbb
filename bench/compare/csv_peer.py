#!/usr/bin/env python3
"""The peer of `lobex-export --format csv`: the same conversion in plain
Python. Reads .fig and .pat pattern files and writes, for each, the
spread-sheet file of the horizontal values into the output folder, named
after the input with "h.csv" (what lobex-export writes with --output FOLDER).
With --durable each file is written as a careful script writes it: into a
temporary file beside it, flushed to disk (fsync), then renamed into place,
one file after the other.

    csv_peer.py [--durable] --output FOLDER FILE...
"""
import math
import os
import re
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 400  # every finite double, written out in full

NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\Z")
THOUSANDTH = Decimal("0.001")
MILLIONTH = Decimal("0.000001")


def items(data, position):
    """The items from position on: separated by commas or line ends, blanks
    around them dropped, double quotation marks taken off."""
    size = len(data)
    while position < size:
        while position < size and data[position] in " \t":
            position += 1
        if position < size and data[position] == '"':
            start = position + 1
            end = start
            while end < size and data[end] not in '"\r\n':
                end += 1
            text = data[start:end]
            position = end
            while position < size and data[position] not in ",\r\n":
                position += 1
        else:
            end = position
            while end < size and data[end] not in ",\r\n":
                end += 1
            text = data[position:end].rstrip(" \t")
            position = end
        if position < size:
            if data.startswith("\r\n", position):
                position += 2
            else:
                position += 1
        yield text


def values(reader, name):
    out = []
    for _ in range(360):
        text = next(reader, None)
        if text is None:
            raise ValueError(f"{name}: the file ends after {len(out)} values")
        text = text.strip(" \t")
        if not text:
            out.append(0.0)
            continue
        if not NUMBER.match(text):
            raise ValueError(f"{name}: not a number: {text!r}")
        value = float(text)
        if math.isinf(value):
            raise ValueError(f"{name}: not a number: {text!r}")
        out.append(value)
    return out


def pattern_values(path, vertical=True):
    """The horizontal and vertical values of a .fig file (the vertical ones
    only when asked for), or the horizontal values of a .pat file and None."""
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    name = os.path.basename(path)
    if name.lower().endswith("pat"):
        return values(items(data, 0), path), None
    if not data:
        raise ValueError(f"{path}: the file is empty")
    end = data.find("\x03")
    reader = items(data, len(data) if end < 0 else end + 1)
    if next(reader, None) is None:
        raise ValueError(f"{path}: the file ends with the header block")
    horizontal = values(reader, path)
    if not vertical:
        return horizontal, None
    if next(reader, None) is None:
        raise ValueError(f"{path}: the file ends after the horizontal values")
    return horizontal, values(reader, path)


def fixed(value, step):
    """Fixed decimals, halves away from zero, judged on the value written
    with 15 significant digits; no minus sign on a result of zero."""
    if value == 0:
        return f"{Decimal(0).quantize(step):f}"
    rounded = Decimal(f"{abs(value):.14e}").quantize(step, rounding=ROUND_HALF_UP)
    sign = "-" if value < 0 and rounded != 0 else ""
    return sign + f"{rounded:f}"


def decibels(value):
    magnitude = abs(value) or 1e-24
    return 20.0 * math.log(magnitude) / math.log(10.0)


def csv_text(field):
    lines = ["'Azmuth', 'Field Value', 'dB Gain'"]
    for azimuth, value in enumerate(field):
        lines.append(f"{azimuth}, {fixed(value, THOUSANDTH)}, {fixed(decibels(value), MILLIONTH)}")
    return "\r\n".join(lines) + "\r\n"


def write_durably(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="latin-1", newline="") as out:
        out.write(text)
        out.flush()
        os.fsync(out.fileno())
    os.replace(temporary, path)


def main(arguments):
    durable = bool(arguments) and arguments[0] == "--durable"
    if durable:
        arguments = arguments[1:]
    if len(arguments) < 3 or arguments[0] != "--output":
        print(__doc__, file=sys.stderr)
        return 2
    folder = arguments[1]
    status = 0
    for path in arguments[2:]:
        try:
            field, _ = pattern_values(path, vertical=False)
        except (OSError, ValueError) as error:
            print(f"csv_peer: {error}", file=sys.stderr)
            status = 1
            continue
        stem = os.path.splitext(os.path.basename(path))[0]
        target = os.path.join(folder, stem + "h.csv")
        if durable:
            write_durably(target, csv_text(field))
            continue
        with open(target, "w", encoding="latin-1", newline="") as out:
            out.write(csv_text(field))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
