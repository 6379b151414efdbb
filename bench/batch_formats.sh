#!/bin/sh
# Times lobex-export loading 1,000 files of each pattern format against
# 1,000 .fig files: the .fig files are variants of the bundled leg-mount
# sample, and lobex-export itself writes them in each exchange format
# (plain columns: the FCC CSV files with a tab and a header line). Each
# batch is turned into spread-sheet files in one run; the ratio is the
# format's time over the .fig time.
#
# Usage: bench/batch_formats.sh [PATH-TO-lobex-export]
# Goal: every format within twice the time of .fig.
set -eu

program=${1:-lobex-export}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/fig_variants.sh"
sample="$here/../examples/leg-mount.fig"
count=1000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/fig"

make_fig_variants "$sample" "$count" "$work/fig"

for format in nsma msi edx comstudy fcc-csv splat-az; do
    mkdir "$work/$format"
    "$program" --format "$format" --output "$work/$format" "$work"/fig/*.fig
done
mkdir "$work/columns"
for file in "$work"/fcc-csv/*; do
    name=$(basename "$file" .csv)
    { printf 'Azimuth\tField\r\n'; tr ',' '\t' <"$file"; } >"$work/columns/$name.txt"
done

time_ms() {
    rm -rf "$work/out"
    mkdir "$work/out"
    start=$(date +%s%N)
    "$program" --format csv --output "$work/out" "$1"/*
    end=$(date +%s%N)
    [ "$(ls "$work/out" | wc -l)" -eq "$count" ] || { echo "$1: not every file was read" >&2; exit 1; }
    echo $(( (end - start) / 1000000 ))
}

fig_ms=$(time_ms "$work/fig")
echo "| Input format | 1,000 files, ms | ratio to .fig |"
echo "|---|---:|---:|"
echo "| fig | $fig_ms | 1.00 |"
for format in nsma msi edx comstudy fcc-csv columns splat-az; do
    ms=$(time_ms "$work/$format")
    echo "| $format | $ms | $(awk -v a="$ms" -v b="$fig_ms" 'BEGIN { printf "%.2f", a / b }') |"
done
