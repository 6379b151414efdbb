#!/usr/bin/env bash
# Installs what is missing, builds, and opens the viewer on a bundled sample
# pattern. With no display, renders the sample's sheet to a PNG instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
source scripts/build-options.sh

build=$release_dir
configure "$build" "${release_options[@]}"
cmake --build "$build" -j"$jobs" --target lobex lobex-export

sample=examples/leg-mount.fig
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$build/viewer/app/lobex" "$sample"
fi

out=$root/out/leg-mount-sheet.png
mkdir -p "$(dirname "$out")"
echo "No display found: rendering the sample's pattern sheet instead."
"$build/exporter/lobex-export" --quiet --format png --output "$out" "$sample"
echo "Wrote $out"
