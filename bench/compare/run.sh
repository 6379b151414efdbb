#!/usr/bin/env bash
# Side-by-side benchmarks of the suite against plain peers doing the same
# work, each pair timed alternately in the same run, printed as one table:
#   - lobex-export --format png, svg, pdf of one pattern / gnuplot drawing the
#     same values as a polar chart of the same size (png, pngcairo, svg,
#     pdfcairo terminals);
#   - lobex-export --format csv and stats of one pattern / csv_peer.cpp, a
#     std-only C++ program converting the same file to CSV;
#   - lobex-export --format csv over many patterns / csv_peer.py, the same
#     conversion in plain Python (outputs compared byte for byte), against
#     the same script flushing and renaming each file, and against itself
#     writing to tmpfs;
#   - far-out values (0 and 1e15) as PNG / the same export of a normal
#     pattern, at 96, 300, 600 and 1200 dpi, and the viewer's Zoom In to
#     400 % of the same two patterns (lobex_zoom_probe, under Xvfb);
#   - a batch of PNG sheets (CPU time per file) and the peak memory of
#     inputs near the 16 MiB limit in every output format (memory.sh), each
#     against its goal (5 ms a file, 3 times the input);
#   - the viewer's start to a drawn sheet (lobex_start_probe, under Xvfb) /
#     tk_polar.py opening a window and drawing the same polar chart, and
#     the same chart drawn in a bare Qt Widgets window (lobex_qt_floor_probe)
#     against both, which shows how much of the start is Qt's own; the
#     windows run with a private session bus, as in a desktop session.
# Times are medians of the runs: wall clock and CPU (user + system, from
# wait4). Peak memory is the largest maximum resident set size that
# /usr/bin/time -v reports (measure.py). A ratio is lobex / peer of the two
# runs of one round, given as the median with the smallest and largest
# round: below 1, lobex is ahead.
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
cmake --build "$build" -j"$jobs" --target lobex-export lobex_start_probe lobex_zoom_probe lobex_qt_floor_probe >/dev/null
export_program=$build/exporter/lobex-export
probe=$(find "$build" -name lobex_start_probe -type f -perm -u+x | head -n1)
zoom_probe=$(find "$build" -name lobex_zoom_probe -type f -perm -u+x | head -n1)
floor_probe=$(find "$build" -name lobex_qt_floor_probe -type f -perm -u+x | head -n1)
cpp_peer=$build/csv_peer_cpp
g++ -O2 -std=c++20 -o "$cpp_peer" "$here/csv_peer.cpp"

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

# row NAME WORK PEER: a line of the table, in the order of the calls.
: >"$work/rows"
row() {
  printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$work/rows"
}

# pair NAME "LOBEX COMMAND" "PEER COMMAND" [LOBEX PREPARE] [PEER PREPARE]:
# runs both $runs times, alternating which goes first; a side's PREPARE runs
# before each of its runs, outside the timing.
pair() {
  local name=$1 ours=$2 theirs=$3 prepare_ours=${4:-true} prepare_theirs=${5:-true}
  echo "$ours" >"$work/$name.lobex.command"
  echo "$theirs" >"$work/$name.peer.command"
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

echo "== sheets: lobex-export against gnuplot ($runs runs each)" >&2
"$export_program" --format png --output "$work/sheet.png" "$sample"
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$work/sheet.png")
width=${size% *}
height=${size#* }
gp() { # gp TERMINAL OUTPUT [WIDTH HEIGHT]
  echo "gnuplot -e \"data='$work/values.dat'; out='$work/$2'; width=${3:-$width}; height=${4:-$height}; term='$1'\" $here/polar.gp"
}
ours_png="\"$export_program\" --format png --output \"$work/sheet.png\" \"$sample\""
pair png "$ours_png" "$(gp png chart.png)"
row png "one sheet as PNG (leg-mount.fig)" "gnuplot png, simple polar plot"
pair pngcairo "$ours_png" "$(gp pngcairo chart-cairo.png)"
row pngcairo "one sheet as PNG (leg-mount.fig)" "gnuplot pngcairo, equal work"
pair svg "\"$export_program\" --format svg --output \"$work/sheet.svg\" \"$sample\"" "$(gp svg chart.svg)"
row svg "one sheet as SVG" "gnuplot svg, simple"
pair pdf "\"$export_program\" --format pdf --output \"$work/sheet.pdf\" \"$sample\"" "$(gp pdfcairo chart.pdf 8.5 11)"
row pdf "the printed page as PDF" "gnuplot pdfcairo, simple"
svg_size=$(stat -c %s "$work/sheet.svg") peer_svg_size=$(stat -c %s "$work/chart.svg")

echo "== far-out values against a normal pattern ($runs runs each)" >&2
for dpi in 96 300 600 1200; do
  pair far$dpi \
    "\"$export_program\" --format png --dpi $dpi --output \"$work/far.png\" bench/data/far-alternating.pat" \
    "\"$export_program\" --format png --dpi $dpi --output \"$work/normal.png\" examples/ridge-site.pat"
  row far$dpi "far-out values (0 and 1e15) as PNG, $dpi dpi" "the same export of a normal pattern (ridge-site.pat)"
done

echo "== one pattern: lobex-export against a std-only C++ program ($runs runs each)" >&2
for format in csv stats; do
  pair one-$format \
    "\"$export_program\" --format $format --output \"$work/one.$format\" \"$sample\"" \
    "\"$cpp_peer\" \"$sample\" \"$work/one-peer.csv\""
  row one-$format "one pattern as $format" "a std-only C++ program writing the CSV"
done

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
row csv "csv of $patterns patterns ($csv_files files, identical), one call" "a plain Python script"
# The same call against a Python script that flushes and renames each file
# as lobex-export does, and against itself writing to tmpfs, where a flush
# costs nothing: what the disk still costs. The file system is flushed
# before each run, outside the timing.
mkdir -p "$work/csv-durable"
pair csv-durable \
  "\"$export_program\" --format csv --output \"$work/csv-lobex\" \"$work\"/patterns/*" \
  "python3 $here/csv_peer.py --durable --output \"$work/csv-durable\" \"$work\"/patterns/*" \
  "rm -f \"$work\"/csv-lobex/*; sync" "rm -f \"$work\"/csv-durable/*; sync"
row csv-durable "csv of $patterns patterns, one call, on disk" "the Python script, each file flushed and renamed (--durable)"
tmpfs_out=$(mktemp -d /dev/shm/lobex-bench.XXXXXX)
pair csv-tmpfs \
  "\"$export_program\" --format csv --output \"$work/csv-lobex\" \"$work\"/patterns/*" \
  "\"$export_program\" --format csv --output \"$tmpfs_out\" \"$work\"/patterns/*" \
  "rm -f \"$work\"/csv-lobex/*; sync" "rm -f \"$tmpfs_out\"/*; sync"
rm -rf "$tmpfs_out"
row csv-tmpfs "csv of $patterns patterns, one call, on disk" "the same call writing to tmpfs (/dev/shm)"

echo "== goals without a peer ($runs runs each)" >&2
# A batch of PNG sheets: CPU time per file against 5 ms.
mkdir -p "$work/batch-in" "$work/batch-out"
for i in $(seq 1 100); do cp "$sample" "$work/batch-in/p$i.fig"; done
for ((i = 0; i < runs; i++)); do
  rm -f "$work"/batch-out/*
  measure batch.lobex "$export_program" -q --format png --output "$work/batch-out" "$work"/batch-in/*.fig
done
echo "\"$export_program\" -q --format png --output OUT \"$work\"/batch-in/*.fig  (100 copies of $sample)" >"$work/batch.lobex.command"
# Peak memory of inputs near the 16 MiB limit, every output format.
"$here/memory.sh" "$export_program" "$work" "$runs"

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
# A desktop session has a session bus. Without one, the first label a Qt
# window shows makes libdbus start dbus-launch to look for one, a fork no
# user's start pays; so the windows run with a private bus where there is
# dbus-daemon, and the table's line under it says which.
session_bus="no session bus (dbus-daemon not installed)"
if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$work/bus.address" 5>"$work/bus.pid" 2>/dev/null
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
  trap 'kill "$xvfb" "$(cat "$work/bus.pid")" 2>/dev/null || true' EXIT
  session_bus="a private session bus (dbus-daemon)"
fi
echo "$session_bus" >"$work/session-bus"
pair start \
  "\"$probe\" \"$sample\"" \
  "python3 $here/tk_polar.py \"$sample\""
row start "viewer start to a drawn sheet (Xvfb)" "Python/Tk polar window"
pair floor \
  "\"$floor_probe\" \"$sample\"" \
  "python3 $here/tk_polar.py \"$sample\""
row floor "Qt's floor: the Tk window's work in a Qt Widgets window (Xvfb)" "Python/Tk polar window"
pair above-floor \
  "\"$probe\" \"$sample\"" \
  "\"$floor_probe\" \"$sample\""
row above-floor "viewer start to a drawn sheet (Xvfb)" "Qt's floor (lobex_qt_floor_probe)"
pair zoom \
  "\"$zoom_probe\" bench/data/far-alternating.pat" \
  "\"$zoom_probe\" examples/ridge-site.pat"
row zoom "viewer start and Zoom In to 400 %, far-out values (Xvfb)" "the same with a normal pattern (ridge-site.pat)"
kill "$xvfb" 2>/dev/null || true
[[ -s $work/bus.pid ]] && kill "$(cat "$work/bus.pid")" 2>/dev/null || true

# The table.
python3 - "$work" "$runs" "$svg_size" "$peer_svg_size" <<'PY'
import os, re, statistics, subprocess, sys
work, runs, svg_size, peer_svg_size = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def rows(label):
    return [[float(x) for x in line.split()] for line in open(f"{work}/{label}.times")]

def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}–{max(values):.2f})"

def command(label):
    text = open(f"{work}/{label}.command").read().strip().replace(work, "WORK")
    return re.sub(r"/dev/shm/lobex-bench\.\w+", "TMPFS", text)

print("| Work | Peer | peer wall s | lobex wall s | wall ratio | peer CPU s | lobex CPU s | CPU ratio | peer peak MB | lobex peak MB |")
print("|---|---|---:|---:|---|---:|---:|---|---:|---:|")
commands = []
for line in open(f"{work}/rows"):
    name, what, peer = line.rstrip("\n").split("\t")
    ours, theirs = rows(f"{name}.lobex"), rows(f"{name}.peer")
    median = lambda rs, i: statistics.median(r[i] for r in rs)
    wall = [o[0] / t[0] for o, t in zip(ours, theirs)]
    cpu = [o[1] / t[1] if t[1] > 0 else float("nan") for o, t in zip(ours, theirs)]
    print(f"| {what} | {peer} | {median(theirs, 0):.3f} | {median(ours, 0):.3f} | {spread(wall)} | "
          f"{median(theirs, 1):.3f} | {median(ours, 1):.3f} | {spread(cpu)} | "
          f"{max(r[2] for r in theirs) / 1024:.1f} | {max(r[2] for r in ours) / 1024:.1f} |")
    commands.append((what, command(f"{name}.lobex"), command(f"{name}.peer")))

batch = rows("batch.lobex")
per_file = [r[1] / 100 * 1000 for r in batch]
print(f"| a batch of 100 PNG sheets, CPU per file | goal: 5 ms | | | | 5.0 ms | "
      f"{statistics.median(per_file):.1f} ms | {spread([p / 5 for p in per_file])} | | {max(r[2] for r in batch) / 1024:.1f} |")
commands.append(("a batch of PNG sheets", command("batch.lobex"), "—"))
memory_rows = [sys.executable, "bench/compare/memory_rows.py", work]
print(subprocess.run(memory_rows, check=True, capture_output=True, text=True).stdout, end="")
print(f"\nMedians of {runs} runs each; a ratio is lobex / peer within one round, median (smallest–largest): below 1, lobex is ahead.")
print(f"Our SVG: {int(svg_size) / 1000:.0f} kB; gnuplot's: {int(peer_svg_size) / 1000:.0f} kB.")
print(f"The windows ran under Xvfb with {open(f'{work}/session-bus').read().strip()}.")
print("\nCommands (WORK is the run's folder under the build folder):\n")
for what, ours, theirs in commands:
    print(f"- {what}: `{ours}` against `{theirs}`")
print(subprocess.run(memory_rows + ["--commands"], check=True, capture_output=True, text=True).stdout, end="")
PY
