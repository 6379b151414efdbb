#!/usr/bin/env bash
# Makes 1,000 pattern files from the bundled leg-mount sample (each with its
# own call sign and a slightly different pattern) and times one run of
# lobex-export turning all of them into spread-sheet files: on a real disk,
# on tmpfs, and against the plain Python peer bench/compare/csv_peer.py on
# the same disk, as it is (no flush) and with --durable (each file flushed
# and renamed into place, one after the other). lobex-export flushes every
# output to disk before it is in place, in groups (export/BatchWriter.h).
#
# Usage: bench/batch_csv.sh [--runs N] [--count N] [--disk DIR] [--tmpfs DIR]
#                           [PATH-TO-lobex-export]
# Without a program, lobex-export is taken from the PATH. --disk names a
# folder on a real disk (default: build/batch-csv in the work tree), --tmpfs
# one on tmpfs (default: /dev/shm); the work goes into a new folder inside
# each. Every figure is the median of the runs (default 5), the sides taking
# turns. Goals: on disk within 1.5 times the tmpfs time, and at least 3 times
# faster than the Python peer.
set -euo pipefail

runs=5
count=1000
root=$(cd "$(dirname "$0")/.." && pwd)
disk=$root/build/batch-csv
tmpfs=/dev/shm
program=lobex-export
while (($#)); do
  case $1 in
  --runs) runs=$2; shift 2 ;;
  --count) count=$2; shift 2 ;;
  --disk) disk=$2; shift 2 ;;
  --tmpfs) tmpfs=$2; shift 2 ;;
  -*) echo "usage: bench/batch_csv.sh [--runs N] [--count N] [--disk DIR] [--tmpfs DIR] [PATH-TO-lobex-export]" >&2; exit 2 ;;
  *) program=$1; shift ;;
  esac
done
here=$root/bench
. "$here/lib/fig_variants.sh"
sample=$root/examples/leg-mount.fig
peer=$here/compare/csv_peer.py

mkdir -p "$disk"
disk_work=$(mktemp -d "$disk/run.XXXXXX")
tmpfs_work=$(mktemp -d "$tmpfs/lobex-batch-csv.XXXXXX")
trap 'rm -rf "$disk_work" "$tmpfs_work"' EXIT INT TERM
for work in "$disk_work" "$tmpfs_work"; do
  mkdir "$work/in" "$work/out"
  make_fig_variants "$sample" "$count" "$work/in"
done
disk_type=$(stat -f -c %T "$disk_work")
tmpfs_type=$(stat -f -c %T "$tmpfs_work")
[[ $disk_type == tmpfs ]] && echo "warning: $disk is on tmpfs, not on a disk; give --disk DIR" >&2
[[ $tmpfs_type == tmpfs ]] || echo "warning: $tmpfs is on $tmpfs_type, not on tmpfs; give --tmpfs DIR" >&2

# timed LABEL WORK COMMAND...: empties WORK/out, flushes the file system
# (outside the timing), runs the command once and appends its wall time in
# seconds to the label's list.
declare -A times
timed() {
  local label=$1 work=$2; shift 2
  rm -rf "$work/out"
  mkdir "$work/out"
  sync -f "$work"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  times[$label]+="$(( end - start )) "
  local written
  written=$(find "$work/out" -type f | wc -l)
  if ((written != count)); then
    echo "$label: $written of $count files written" >&2
    exit 1
  fi
}

for ((i = 0; i < runs; i++)); do
  order=(disk tmpfs peer durable)
  ((i % 2)) && order=(durable peer tmpfs disk)
  for side in "${order[@]}"; do
    case $side in
    disk) timed disk "$disk_work" "$program" -q --format csv --output "$disk_work/out" "$disk_work"/in/*.fig ;;
    tmpfs) timed tmpfs "$tmpfs_work" "$program" -q --format csv --output "$tmpfs_work/out" "$tmpfs_work"/in/*.fig ;;
    peer) timed peer "$disk_work" python3 "$peer" --output "$disk_work/out" "$disk_work"/in/*.fig ;;
    durable) timed durable "$disk_work" python3 "$peer" --durable --output "$disk_work/out" "$disk_work"/in/*.fig ;;
    esac
  done
done

# The bytes of both sides are the same.
"$program" -q --format csv --output "$tmpfs_work/out" "$tmpfs_work"/in/*.fig
rm -rf "$disk_work/out" && mkdir "$disk_work/out"
python3 "$peer" --output "$disk_work/out" "$disk_work"/in/*.fig
same=identical
diff -rq "$tmpfs_work/out" "$disk_work/out" >/dev/null || same="DIFFERENT"

python3 - "$count" "$runs" "$disk_type" "$tmpfs_type" "$same" "${times[disk]}" "${times[tmpfs]}" "${times[peer]}" "${times[durable]}" <<'PY'
import statistics, sys
count, runs, disk_type, tmpfs_type, same = sys.argv[1:6]
disk, tmpfs, peer, durable = ([int(t) / 1e9 for t in arg.split()] for arg in sys.argv[6:10])
m = statistics.median
print(f"lobex-export --format csv, {count} files in one call, median of {runs} runs (wall time):")
print(f"  on disk ({disk_type}):   {m(disk):.3f} s  ({min(disk):.3f} to {max(disk):.3f})")
print(f"  on tmpfs ({tmpfs_type}): {m(tmpfs):.3f} s  ({min(tmpfs):.3f} to {max(tmpfs):.3f})")
print(f"  disk / tmpfs: {m(disk) / m(tmpfs):.2f}  (goal: at most 1.5)")
print(f"csv_peer.py on the same disk, outputs {same}:")
print(f"  as it is (no flush):                 {m(peer):.3f} s, {m(peer) / m(disk):.1f} times lobex-export's  (goal: at least 3)")
print(f"  --durable (flush + rename per file): {m(durable):.3f} s, {m(durable) / m(disk):.1f} times lobex-export's")
PY
[[ $same == identical ]]
