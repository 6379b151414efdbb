#!/usr/bin/env bash
# Writes every text export of every sample and test pattern with two builds
# of lobex-export and compares the files byte for byte: each format, both
# polarizations of the one-polarization formats, the error messages of what
# a build refuses, each pattern alone and all of them as one batch per
# format. Used before and after any change to the readers or the writers:
# the exports must not move.
#
#   bench/compare-exports.sh OLD_LOBEX_EXPORT NEW_LOBEX_EXPORT [PATTERN...]
#
# Without patterns it takes examples/ and every file under tests/data. Prints
# one line per differing output and a summary; exit status 0 when everything
# is identical, 1 otherwise, 2 for a usage error.
set -uo pipefail
if (($# < 2)); then
  echo "usage: $0 OLD_LOBEX_EXPORT NEW_LOBEX_EXPORT [PATTERN...]" >&2
  exit 2
fi
old=$(realpath "$1") new=$(realpath "$2"); shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

patterns=("$@")
if ((${#patterns[@]} == 0)); then
  mapfile -t patterns < <(find "$root/examples" "$root/tests/data" -type f -size -17M | sort)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

runs=(
  "text -p h" "text -p v" "csv -p h" "csv -p v" "comstudy -p h" "stats" "check" "nsma"
  "msi -p h" "msi -p v" "edx -p h" "fcc-csv -p h" "splat-az -p h" "fcc-table"
)
compared=0 differing=0
for pattern in "${patterns[@]}"; do
  for run in "${runs[@]}"; do
    read -r format option value <<<"$run"
    args=(--format "$format")
    [[ -n ${option:-} ]] && args+=("$option" "$value")
    for side in old new; do
      bin=$old; [[ $side == new ]] && bin=$new
      (cd "$work" && "$bin" -q "${args[@]}" --output "$work/$side.out" "$pattern" >"$work/$side.log" 2>&1
       echo "status $?" >>"$work/$side.log")
      [[ -f $work/$side.out ]] || : >"$work/$side.out"
    done
    compared=$((compared + 1))
    if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.log" "$work/new.log"; then
      echo "DIFFERS ${pattern#"$root"/} $run"
      differing=$((differing + 1))
    fi
    rm -f "$work/old.out" "$work/new.out"
  done
done
# The same exports as one batch per format: every pattern in one call into
# a folder, as a run of several files writes them (export/BatchWriter.h).
for run in "${runs[@]}"; do
  read -r format option value <<<"$run"
  args=(--format "$format")
  [[ -n ${option:-} ]] && args+=("$option" "$value")
  for side in old new; do
    bin=$old; [[ $side == new ]] && bin=$new
    # One folder name for both, since the messages name it.
    mkdir "$work/batch"
    (cd "$work" && "$bin" -q "${args[@]}" --output "$work/batch" "${patterns[@]}" >"$work/$side.log" 2>&1
     echo "status $?" >>"$work/$side.log")
    mv "$work/batch" "$work/$side.batch"
  done
  compared=$((compared + 1))
  if ! diff -r "$work/old.batch" "$work/new.batch" >/dev/null || ! cmp -s "$work/old.log" "$work/new.log"; then
    echo "DIFFERS batch of ${#patterns[@]} patterns $run"
    differing=$((differing + 1))
  fi
  rm -rf "$work/old.batch" "$work/new.batch"
done
echo "compared $compared exports of ${#patterns[@]} patterns: $differing differ"
((differing == 0))
