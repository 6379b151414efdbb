#!/bin/sh
# Makes 1,000 pattern files from the bundled leg-mount sample (each with its
# own call sign and a slightly different pattern) and times one run of
# lobex-export turning all of them into spread-sheet files.
#
# Usage: bench/batch_csv.sh [PATH-TO-lobex-export]
# Without an argument, lobex-export is taken from the PATH. Goal: well under
# a second for the whole batch.
set -eu

program=${1:-lobex-export}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/fig_variants.sh"
sample="$here/../examples/leg-mount.fig"
count=1000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/in" "$work/out"

make_fig_variants "$sample" "$count" "$work/in"

start=$(date +%s%N)
"$program" --format csv --output "$work/out" "$work"/in/*.fig
end=$(date +%s%N)

written=$(ls "$work/out" | wc -l)
elapsed_ms=$(( (end - start) / 1000000 ))
echo "lobex-export --format csv: $written of $count files in $elapsed_ms ms"
[ "$written" -eq "$count" ]
