# Sourced by the batch benchmarks. make_fig_variants SAMPLE COUNT DIR
# writes COUNT patterns into DIR (site-0001.fig ...): pattern n is the .fig
# sample with call sign B<n> and every value scaled by a factor that depends
# on n, so that no two files are the same.
make_fig_variants() {
    awk -v count="$2" -v dir="$3" '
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
        }' "$1"
}
