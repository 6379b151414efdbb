#!/usr/bin/env bash
# Renders every sample and test pattern with two builds of lobex-export and
# compares the results: PNG at 96 and 192 dpi pixel for pixel; SVG by what it
# shows, not by its bytes (the two builds may write the same picture in other
# words): each SVG rendered by rsvg-convert at 96 and 192 dpi, pixel for
# pixel; PDF page images (pdftoppm at 150 dpi) pixel for pixel. Used before
# and after any change that touches drawing code: the sheets must not move.
#
#   bench/compare-sheets.sh OLD_LOBEX_EXPORT NEW_LOBEX_EXPORT [PATTERN...]
#
# Without patterns it takes examples/, every .fig and .pat under tests/data
# that the old build loads, and the far-out patterns of bench/data (values of
# 0 and 1e15). Prints one line per differing output and a summary; exit
# status 0 when everything is identical, 1 otherwise, 2 for a usage error.
set -uo pipefail
if (($# < 2)); then
  echo "usage: $0 OLD_LOBEX_EXPORT NEW_LOBEX_EXPORT [PATTERN...]" >&2
  exit 2
fi
old=$(realpath "$1") new=$(realpath "$2"); shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in compare pdftoppm rsvg-convert; do
  command -v $tool >/dev/null || { echo "$0: needs $tool (imagemagick, poppler-utils, librsvg2-bin)" >&2; exit 2; }
done

patterns=("$@")
if ((${#patterns[@]} == 0)); then
  mapfile -t patterns < <(find "$root/examples" "$root/tests/data" "$root/bench/data" -type f \( -name '*.fig' -o -name '*.pat' \) | sort)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

# same_pixels A B: true when two images have identical pixels.
same_pixels() {
  local diff
  diff=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $diff == 0 ]]
}

# render BINARY OUTDIR PATTERN KIND: one output; false when the build refuses.
render() {
  local bin=$1 dir=$2 pattern=$3 kind=$4
  case $kind in
    png96) "$bin" --format png --dpi 96 --output "$dir/out.png" "$pattern" ;;
    png192) "$bin" --format png --dpi 192 --output "$dir/out.png" "$pattern" ;;
    svg) "$bin" --format svg --output "$dir/out.svg" "$pattern" &&
      rsvg-convert --dpi-x 96 --dpi-y 96 -o "$dir/svg96.png" "$dir/out.svg" &&
      rsvg-convert --dpi-x 192 --dpi-y 192 -o "$dir/svg192.png" "$dir/out.svg" ;;
    pdf) "$bin" --format pdf --output "$dir/out.pdf" "$pattern" &&
      pdftoppm -r 150 -png "$dir/out.pdf" "$dir/page" ;;
  esac
}

compared=0 differing=0 skipped=0
for pattern in "${patterns[@]}"; do
  for kind in png96 png192 svg pdf; do
    a=$work/old b=$work/new
    rm -rf "$a" "$b"; mkdir -p "$a" "$b"
    if ! render "$old" "$a" "$pattern" $kind >/dev/null 2>&1; then
      skipped=$((skipped + 1))
      continue
    fi
    compared=$((compared + 1))
    if ! render "$new" "$b" "$pattern" $kind >"$work/new.log" 2>&1; then
      echo "DIFFERS ${pattern#"$root"/} $kind: the new build failed: $(head -c 300 "$work/new.log")"
      differing=$((differing + 1))
      continue
    fi
    same=true
    case $kind in
      png*) same_pixels "$a/out.png" "$b/out.png" || same=false ;;
      svg)
        same_pixels "$a/svg96.png" "$b/svg96.png" || same=false
        same_pixels "$a/svg192.png" "$b/svg192.png" || same=false ;;
      pdf)
        pages_a=$(ls "$a"/page*.png | wc -l) pages_b=$(ls "$b"/page*.png | wc -l)
        if ((pages_a != pages_b)); then
          same=false
        else
          for page in "$a"/page*.png; do
            same_pixels "$page" "$b/$(basename "$page")" || same=false
          done
        fi ;;
    esac
    if ! $same; then
      echo "DIFFERS ${pattern#"$root"/} $kind"
      differing=$((differing + 1))
    fi
  done
done
echo "compared $compared outputs of ${#patterns[@]} patterns: $differing differ ($skipped refused by the old build)"
((differing == 0))
