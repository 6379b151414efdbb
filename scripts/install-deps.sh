#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run.
# Does nothing when everything is there already. Installs without the
# packages' recommendations, so every tool a test calls is named here:
# libfile-mimeinfo-perl gives xdg-mime its mimetype tool on a generic
# desktop; openbox is the window manager of the X11 window tests; the CUPS
# packages give the print test its own scheduler and queue tools; weston
# and qt6-wayland run the viewer's Wayland test;
# desktop-file-validate and appstreamcli check the menu entries and the
# metainfo; xmllint (libxml2-utils) checks that every SVG written is XML;
# openssl makes the certificate of the loader's untrusted test server. The
# browser build needs emscripten (which brings Node), the font subsetter
# (python3-fonttools with python3-brotli for WOFF2), and its tests chromium
# with chromium-driver, python3-selenium and python3-numpy.
set -euo pipefail

packages=(
  build-essential cmake ninja-build lld pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev fonts-liberation2
  libfontconfig-dev libfreetype-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libsodium-dev libxcb1-dev libxcb-xtest0-dev libx11-dev
  minisign xvfb xauth imagemagick poppler-utils librsvg2-bin
  xdg-utils desktop-file-utils appstream shared-mime-info libglib2.0-bin
  libfile-mimeinfo-perl openbox bash-completion openssl
  cups-daemon cups-client cups-ipp-utils weston qt6-wayland
  python3 python3-tk gnuplot-nox time locales libxml2-utils
  clang libclang-rt-14-dev
  emscripten python3-fonttools python3-brotli
  chromium chromium-driver python3-selenium python3-numpy
  splat
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
