#!/usr/bin/env bash
# Builds Lobex for the browser with Debian's emscripten:
#   build/web/site/        the page as a folder, for any static web server;
#   build/web/lobex.html   the same page as one self-contained file, to mail
#                          and double-click;
# and, for the tests, lobex-export for Node in build/web/cmake/web/.
# Needs the packages emscripten, fonts-liberation2, python3-fonttools and
# python3-brotli (scripts/install-deps.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in emcmake emcc node; do
  command -v "$tool" >/dev/null || { echo "build-web: $tool is missing (Debian package emscripten)" >&2; exit 2; }
done
# Debian's emscripten finds its JavaScript tools (acorn) through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

build=build/web/cmake
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DLOBEX_BUILD_GUI=OFF -DLOBEX_BUILD_TESTS=OFF -DLOBEX_BUILD_BENCHMARKS=OFF -DLOBEX_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"${LOBEX_JOBS:-2}" --target lobex-export-node lobex-web
/usr/bin/python3 web/assemble.py --module "$build/web" --out build/web
