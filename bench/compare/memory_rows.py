#!/usr/bin/env python3
"""The peak memory rows of the side-by-side table, from what memory.sh
measured in WORK: one row an input and output format, the largest maximum
resident set of the runs against 3 times the input's size.

    memory_rows.py WORK [--commands]
"""
import os
import sys

FORMATS = ["csv", "text", "stats", "check", "nsma", "msi", "edx", "splat-az", "fcc-csv", "comstudy",
           "elevation-csv", "fcc-table", "png", "svg", "pdf", "exhibit"]
INPUTS = [("fig", ".fig"), ("msi", "MSI"), ("adf", "NSMA")]


def main(arguments):
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    work = arguments[0]
    refused = {}
    for line in open(os.path.join(work, "mem-refused")):
        input_, format_, reason = line.rstrip("\n").split("\t", 2)
        refused[(input_, format_)] = reason
    for input_, name in INPUTS:
        input_kb = os.path.getsize(os.path.join(work, f"huge.{input_}")) / 1024
        size = f"{input_kb / 1024:.1f} MiB {name}"
        for format_ in FORMATS:
            label = f"mem-{input_}-{format_}.lobex"
            if "--commands" in arguments:
                command = open(os.path.join(work, f"{label}.command")).read().strip().replace(work, "WORK")
                print(f"- peak memory, {input_} to {format_}: `{command}`")
                continue
            times = os.path.join(work, f"{label}.times")
            if (input_, format_) in refused or not os.path.exists(times):
                peak = f"refused: {refused.get((input_, format_), 'no run')}"
            else:
                kb = max(float(line.split()[2]) for line in open(times))
                peak = f"{kb / 1024:.1f} ({kb / input_kb:.2f} × input)"
            print(f"| peak memory, {size} to {format_} | goal: 3 × input | | | | | | | "
                  f"{3 * input_kb / 1024:.1f} | {peak} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
