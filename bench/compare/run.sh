#!/usr/bin/env bash
# Side-by-side benchmarks of the suite against plain peers doing the same
# work, each pair timed alternately in the same run, printed as a table:
#   - lobex-export --format png of one pattern / gnuplot drawing the same
#     values as a polar PNG of the same size (pngcairo);
#   - lobex-export --format csv over many patterns / csv_peer.py, the same
#     conversion in plain Python (outputs compared byte for byte);
#   - the viewer's start to a drawn sheet (lobex_start_probe, under Xvfb) /
#     tk_polar.py opening a window and drawing the same polar chart.
# Times are medians of the runs: wall clock and CPU (user + system, from
# wait4). Peak memory is the largest maximum resident set size that
# /usr/bin/time -v reports (measure.py).
# A ratio is the peer's median over lobex's: above 1, lobex is faster.
#
#   bench/compare/run.sh [--runs N] [--patterns N]
#
# Builds into build/bench (LOBEX_BENCH_BUILD overrides it) in Release.
set -euo pipefail
runs=5
patterns=1000
while (($#)); do
  case $1 in
  --runs) runs=$2; shift 2 ;;
  --patterns) patterns=$2; shift 2 ;;
  *) echo "usage: bench/compare/run.sh [--runs N] [--patterns N]" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
here=bench/compare
build=${LOBEX_BENCH_BUILD:-build/bench}
jobs=${LOBEX_JOBS:-2}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLOBEX_BUILD_TESTS=OFF -DLOBEX_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$jobs" --target lobex-export lobex_start_probe >/dev/null
export_program=$build/exporter/lobex-export
probe=$(find "$build" -name lobex_start_probe -type f -perm -u+x | head -n1)

work=$build/compare-work
rm -rf "$work"
mkdir -p "$work"
export LC_ALL=C PYTHONDONTWRITEBYTECODE=1
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# measure LABEL COMMAND...: one timed run, appended to $work/LABEL.times.
measure() {
  local label=$1; shift
  python3 "$here/measure.py" "$work/$label.times" "$work/$label.out" "$work/$label.err" "$@"
}

# pair NAME "LOBEX COMMAND" "PEER COMMAND" [LOBEX PREPARE] [PEER PREPARE]:
# runs both $runs times, alternating which goes first; a side's PREPARE runs
# before each of its runs, outside the timing.
pair() {
  local name=$1 ours=$2 theirs=$3 prepare_ours=${4:-true} prepare_theirs=${5:-true}
  for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
      eval "$prepare_ours"; eval "measure $name.lobex $ours"
      eval "$prepare_theirs"; eval "measure $name.peer $theirs"
    else
      eval "$prepare_theirs"; eval "measure $name.peer $theirs"
      eval "$prepare_ours"; eval "measure $name.lobex $ours"
    fi
  done
}

# The values the gnuplot peer reads, written outside the timing.
sample=examples/leg-mount.fig
python3 - "$sample" "$work/values.dat" <<'PY'
import sys
sys.path.insert(0, "bench/compare")
from csv_peer import pattern_values
h, v = pattern_values(sys.argv[1])
with open(sys.argv[2], "w") as out:
    for a in range(361):
        out.write(f"{a} {h[a % 360]} {v[a % 360]}\n")
PY

echo "== png: lobex-export against gnuplot ($runs runs each)" >&2
"$export_program" --format png --output "$work/sheet.png" "$sample"
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$work/sheet.png")
width=${size% *}
height=${size#* }
pair png \
  "\"$export_program\" --format png --output \"$work/sheet.png\" \"$sample\"" \
  "gnuplot -e \"data='$work/values.dat'; out='$work/chart.png'; width=$width; height=$height\" $here/polar.gp"

echo "== csv: lobex-export against Python over $patterns patterns ($runs runs each)" >&2
python3 "$here/make_patterns.py" "$patterns" "$work/patterns"
mkdir -p "$work/csv-lobex" "$work/csv-peer"
pair csv \
  "\"$export_program\" --format csv --output \"$work/csv-lobex\" \"$work\"/patterns/*" \
  "python3 $here/csv_peer.py --output \"$work/csv-peer\" \"$work\"/patterns/*" \
  "rm -f \"$work\"/csv-lobex/*" "rm -f \"$work\"/csv-peer/*"
if ! diff -rq "$work/csv-lobex" "$work/csv-peer" >/dev/null; then
  echo "the csv files of lobex-export and the Python peer differ" >&2
  exit 1
fi
csv_files=$(ls "$work/csv-lobex" | wc -l)

echo "== viewer start: lobex against Python/Tk under Xvfb ($runs runs each)" >&2
# The first-run dialog is not part of a start: the marker lies beside the
# probe.
touch "$(dirname "$probe")/assoc.txt"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
export DISPLAY=:$(cat "$work/display")
pair start \
  "\"$probe\" \"$sample\"" \
  "python3 $here/tk_polar.py \"$sample\""
kill "$xvfb" 2>/dev/null || true

# The table.
python3 - "$work" "$runs" "$patterns" "$csv_files" <<'PY'
import statistics, sys
work, runs, patterns, csv_files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def figures(label):
    rows = [line.split() for line in open(f"{work}/{label}.times")]
    wall = statistics.median(float(r[0]) for r in rows)
    cpu = statistics.median(float(r[1]) for r in rows)
    peak = max(int(r[2]) for r in rows) / 1024
    return wall, cpu, peak

works = [
    ("png", "one sheet as PNG (leg-mount.fig)", "gnuplot pngcairo polar plot"),
    ("csv", f"csv of {patterns} patterns ({csv_files} files, identical)", "Python script"),
    ("start", "viewer start to a drawn sheet (Xvfb)", "Python/Tk polar window"),
]
print(f"| Work | Peer | lobex wall s | peer wall s | wall ratio | lobex CPU s | peer CPU s | CPU ratio | lobex peak MB | peer peak MB |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
for key, what, peer in works:
    lw, lc, lm = figures(f"{key}.lobex")
    pw, pc, pm = figures(f"{key}.peer")
    print(f"| {what} | {peer} | {lw:.3f} | {pw:.3f} | {pw / lw:.2f} | {lc:.3f} | {pc:.3f} | {pc / lc:.2f} | {lm:.1f} | {pm:.1f} |")
print(f"\nMedians of {runs} runs each; a ratio is peer / lobex (above 1: lobex is faster).")
PY
