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
sample="$here/../examples/leg-mount.fig"
count=1000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/in" "$work/out"

# Pattern n: the sample with call sign B<n> and every value scaled by a
# factor that depends on n, so that no two files are the same.
awk -v count="$count" -v dir="$work/in" '
    { lines[NR] = $0 }
    END {
        for (n = 1; n <= count; n++) {
            file = sprintf("%s/site-%04d.fig", dir, n)
            factor = 0.5 + (n % 97) / 200
            for (i = 1; i <= NR; i++) {
                line = lines[i]
                if (i == 2) line = sprintf("B%04d~\r", n)
                else if (line ~ /^[0-9.]+\r?$/ && i > 14 && i < 736) {
                    sub(/\r$/, "", line)
                    line = sprintf("%.4f\r", line * factor)
                }
                print line > file
            }
            close(file)
        }
    }' "$sample"

start=$(date +%s%N)
"$program" --format csv --output "$work/out" "$work"/in/*.fig
end=$(date +%s%N)

written=$(ls "$work/out" | wc -l)
elapsed_ms=$(( (end - start) / 1000000 ))
echo "lobex-export --format csv: $written of $count files in $elapsed_ms ms"
[ "$written" -eq "$count" ]
