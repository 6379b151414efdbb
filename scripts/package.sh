#!/usr/bin/env bash
# Builds the Debian package lobex_VERSION_ARCH.deb in build/release, from the
# same install rules as `cmake --install`, with the shared build options
# (installation prefix /usr). Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
source scripts/build-options.sh

# CPack computes the dependencies with dpkg-shlibdeps (dpkg-dev); lintian
# checks the package.
if ! command -v dpkg-shlibdeps >/dev/null || ! command -v lintian >/dev/null; then
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev lintian
fi

configure "$release_dir" "${release_options[@]}"
cmake --build "$release_dir" -j"$jobs"
rm -f "$release_dir"/lobex_*.deb
(cd "$release_dir" && cpack -G DEB)
# Errors fail the script; warnings are shown.
lintian --fail-on error "$release_dir"/lobex_*.deb
ls "$release_dir"/lobex_*.deb
