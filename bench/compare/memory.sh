#!/usr/bin/env bash
# Peak memory of lobex-export on inputs near the 16 MiB input limit, for
# every output format: a .fig whose comment fills the file, the MSI file and
# the NSMA file lobex-export writes of it (the NSMA one of a comment 64 KiB
# shorter, so that the file stays within the limit). Plain .pat files hold
# no text, so nothing makes one big. Each run appends "wall cpu peak-KB" to
# WORK/mem-INPUT-FORMAT.lobex.times (measure.py); a format that refuses the
# input (elevation-csv: the .fig holds no elevation cut) is listed in
# WORK/mem-refused with the reason.
#
#   bench/compare/memory.sh LOBEX_EXPORT WORK RUNS
set -euo pipefail
export_program=$1 work=$2 runs=$3
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/../../examples/leg-mount.fig
mkdir -p "$work"

# make_fig OUT SHORTER: the sample with its comment filled with words up to
# SHORTER + 16 bytes short of the input limit.
make_fig() {
  python3 - "$sample" "$1" "$2" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\n")
head, rest = b"\n".join(lines[:13]) + b"\n", b"\n" + b"\n".join(lines[14:])
n = 16 * 1024 * 1024 - 16 - int(sys.argv[3]) - len(head) - len(rest) - 1
words = b"lorem ipsum dolor sit amet "
open(sys.argv[2], "wb").write(head + (words * (n // len(words) + 1))[:n] + b"\x03" + rest)
PY
}
make_fig "$work/huge.fig" 0
make_fig "$work/huge-short.fig" 65536
"$export_program" -q --format msi --output "$work/huge.msi" "$work/huge.fig"
"$export_program" -q --format nsma --output "$work/huge.adf" "$work/huge-short.fig"

formats=(csv text stats check nsma msi edx splat-az fcc-csv comstudy elevation-csv fcc-table png svg pdf exhibit)
: >"$work/mem-refused"
for input in fig msi adf; do
  for format in "${formats[@]}"; do
    label=mem-$input-$format.lobex
    rm -f "$work/$label.times"
    for ((i = 0; i < runs; i++)); do
      if ! python3 "$here/measure.py" "$work/$label.times" "$work/$label.out" "$work/$label.err" \
        "$export_program" -q --format "$format" --output "$work/huge-out.$format" "$work/huge.$input" 2>/dev/null; then
        printf '%s\t%s\t%s\n' "$input" "$format" "$(tail -n1 "$work/$label.err" | sed 's/^lobex-export: [^:]*: //')" >>"$work/mem-refused"
        rm -f "$work/$label.times"
        break
      fi
    done
    echo "\"$export_program\" -q --format $format --output OUT \"$work/huge.$input\"" >"$work/$label.command"
  done
done
