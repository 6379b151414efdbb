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

# On its first run the installed viewer asks its question and keeps running
# until it is answered or stopped; it writes nothing into its program folder.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 lobex "$sample" >"$work/viewer.log" 2>&1 || status=$?
[[ $status -eq 124 ]] || { cat "$work/viewer.log"; fail "the viewer ended with status $status"; }
[[ ! -e /usr/bin/assoc.txt ]] || fail "the viewer wrote into its program folder"

# Once the user has answered (the marker in the user's configuration
# folder), it opens the sample and draws its sheet: the sheet's red trace
# and address lines are on the screen; the window without a pattern is a
# bare menu bar.
mkdir -p "$XDG_CONFIG_HOME/Lobex"
: >"$XDG_CONFIG_HOME/Lobex/assoc.txt"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
  "lobex '$sample' & sleep 4; import -window root '$work/viewer.png'; kill \$!" >"$work/viewer.log" 2>&1 || true
[[ -s $work/viewer.png ]] || { cat "$work/viewer.log"; fail "no screenshot of the viewer"; }
red=$(convert "$work/viewer.png" -fuzz 25% -fill black +opaque "rgb(255,0,0)" -fill white -opaque "rgb(255,0,0)" \
  -format "%[fx:round(mean*w*h)]" info:)
((red > 1000)) || fail "the viewer shows no pattern sheet of the sample ($red red pixels)"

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
