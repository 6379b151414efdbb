#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them one after the other, seeded with
# the sample patterns, for SECONDS in all (a third each).
#
#   fuzz/run.sh SECONDS
#
# The build folder is build/fuzz (LOBEX_FUZZ_BUILD overrides it); the corpus
# grows there from run to run. A crash, hang or sanitizer report leaves its
# input in <build>/artifacts and makes the script fail; turn it into a fix and
# a file under tests/data/fuzz/.
set -euo pipefail
if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ || $1 -lt 2 ]]; then
  echo "usage: fuzz/run.sh SECONDS (2 or more)" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${LOBEX_FUZZ_BUILD:-build/fuzz}
jobs=${LOBEX_JOBS:-2}

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_pattern_loader fuzz_export_file fuzz_format_readers

# Seeds: every pattern of the examples and the test data, with the option
# bytes each target reads first (see the targets' comments).
seeds() {
  find examples tests/data -type f \( -iname '*.fig' -o -iname '*.pat' \) | sort
}
loader_corpus=$build/corpus/loader
export_corpus=$build/corpus/export
formats_corpus=$build/corpus/formats
mkdir -p "$loader_corpus" "$export_corpus" "$formats_corpus" "$build/artifacts"
# The format fixtures, each forced to its own reader and detected by name.
m=0
for file in tests/data/formats/*; do
  m=$((m + 1))
  { printf '\x0f'; cat "$file"; } >"$formats_corpus/seed-$m-detected"
  for forced in 2 3 4 5 6 7 8; do
    { printf "\\x0$forced"; cat "$file"; } >"$formats_corpus/seed-$m-$forced"
  done
done
n=0
while IFS= read -r file; do
  n=$((n + 1))
  kind='\x00'
  [[ ${file,,} == *.pat ]] && kind='\x01'
  { printf "$kind"; cat "$file"; } >"$loader_corpus/seed-$n"
  # text; csv rotated by 31; comstudy v after max, rms and a rotation by 25;
  # figures rotated by -359, then rms-scaled. The lowest bit of the first
  # byte is the kind.
  if [[ $kind == '\x00' ]]; then
    headers=('\x00\x00\x00\x00' '\x12\x82\x00\x00' '\x3c\xf1\xf0\x80' '\x26\x00\xf0\x00')
  else
    headers=('\x01\x00\x00\x00' '\x13\x82\x00\x00' '\x3d\xf1\xf0\x80' '\x27\x00\xf0\x00')
  fi
  for h in "${!headers[@]}"; do
    { printf "${headers[$h]}"; cat "$file"; } >"$export_corpus/seed-$n-$h"
  done
done < <(seeds)

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The export target writes files: keep them in memory where possible.
if [[ -z ${TMPDIR:-} && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

status=0
share=$((seconds / 3))
for target in fuzz_pattern_loader fuzz_export_file fuzz_format_readers; do
  corpus=$loader_corpus
  [[ $target == fuzz_export_file ]] && corpus=$export_corpus
  [[ $target == fuzz_format_readers ]] && corpus=$formats_corpus
  echo "== $target for ${share}s"
  # An input that takes 10 s counts as a hang (libFuzzer's default is 20 min).
  if ! "$build/$target" "$corpus" -dict=fuzz/pattern.dict -max_total_time="$share" -timeout=10 \
      -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2>"$build/$target.log"; then
    status=1
    echo "$target: failure, see $build/$target.log and $build/artifacts/" >&2
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)' "$build/$target.log" || true
done
exit $status
