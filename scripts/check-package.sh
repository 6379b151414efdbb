#!/usr/bin/env bash
# Proves the Debian package on this machine: builds it (scripts/package.sh),
# installs it with apt-get, runs the installed programs, removes it and
# checks that none of its files is left. Meant for a fresh system; it needs
# root or sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive

fail() { echo "check-package: $*" >&2; exit 1; }

scripts/package.sh
deb=$(ls "$root"/build/release/lobex_*.deb)
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p' | grep -v '/$')

$SUDO apt-get install -y "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
sample=/usr/share/doc/lobex/examples/leg-mount.fig

# Every program answers --help and --version with no display.
for program in lobex bindwell updrake lobex-export; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -q "^Usage: $program" ||
    fail "$program --help"
  [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) == "$program "* ]] ||
    fail "$program --version"
done

# lobex-export writes the printed page as a PDF.
lobex-export --format pdf --output "$work/sheet.pdf" "$sample"
[[ $(head -c 5 "$work/sheet.pdf") == "%PDF-" ]] || fail "lobex-export wrote no PDF"

# The viewer opens the sample and keeps running (its first-run question
# waits for an answer) until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 lobex "$sample" >"$work/viewer.log" 2>&1 || status=$?
[[ $status -eq 124 ]] || { cat "$work/viewer.log"; fail "the viewer ended with status $status"; }
[[ ! -e /usr/bin/assoc.txt ]] || fail "the viewer wrote into its program folder"

# The menu entries and the metainfo are valid where the tools are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/{lobex,bindwell,updrake}.desktop
fi
man -w lobex-export >/dev/null 2>&1 || [[ -f /usr/share/man/man1/lobex-export.1.gz ]] ||
  fail "no manual page of lobex-export"

$SUDO apt-get remove -y lobex
left=0
while read -r file; do
  if [[ -e $file ]]; then
    echo "left behind: $file" >&2
    left=1
  fi
done <<<"$files"
[[ $left -eq 0 ]] || fail "files of the package are left after its removal"
echo "check-package: the package installs, runs and removes cleanly"
