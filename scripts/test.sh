#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, then the whole test suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. A pass that finds no test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
source scripts/build-options.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

run_suite() {
  local dir=$1; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" --timeout 300
}

echo "== Build and test"
run_suite "$release_dir" "${release_options[@]}"

if [[ ${LOBEX_SKIP_SANITIZERS:-0} != 1 ]]; then
  echo "== Build and test with sanitizers"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite build/sanitize "${release_options[@]}" -DLOBEX_SANITIZE=ON
fi
