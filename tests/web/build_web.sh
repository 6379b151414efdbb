#!/usr/bin/env bash
# Builds the page for the web tests; skipped (77) only when Debian's
# emscripten is not installed.
set -euo pipefail
root=$1
if ! command -v emcc >/dev/null || ! command -v emcmake >/dev/null; then
  echo "SKIPPED: emcc is not installed (Debian package emscripten); the WebAssembly tests cannot run"
  exit 77
fi
exec "$root/scripts/build-web.sh"
