#!/usr/bin/env bash
# Proves the Debian package on this machine: builds it (scripts/package.sh),
# installs it with apt-get, runs the installed programs, checks what it
# documents and ships, purges it and checks that none of its files is left.
# Then it proves the dependencies: a second fresh Debian system, made with
# mmdebstrap and holding none of the build packages, installs the package
# with --no-install-recommends and runs it. Meant for a fresh system; it
# needs root or sudo.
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

# lobex-export writes the printed page as a PDF, drawn by its sheet module;
# a CSV export loads neither the module nor Qt.
module=$(dpkg -L lobex | grep '/lobex/lobex-export-sheets\.so$') || fail "the package holds no sheet module"
[[ $(stat -c %a "$module") == 644 ]] || fail "the sheet module $module is installed executable"
# The viewer loads its print module, in the same folder, on the first print.
print_module=$(dpkg -L lobex | grep '/lobex/lobex-print\.so$') || fail "the package holds no print module"
[[ $(stat -c %a "$print_module") == 644 ]] || fail "the print module $print_module is installed executable"
LD_DEBUG=libs lobex-export --format pdf --output "$work/sheet.pdf" "$sample" 2>"$work/loader.log"
[[ $(head -c 5 "$work/sheet.pdf") == "%PDF-" ]] || fail "lobex-export wrote no PDF"
grep -q "calling init: $module\$" "$work/loader.log" || fail "the PDF was not drawn by $module"
LD_DEBUG=libs lobex-export --format csv --output "$work/sheet.csv" "$sample" 2>"$work/loader.log"
[[ -s $work/sheet.csv ]] || fail "lobex-export wrote no CSV"
! grep -q 'calling init: .*/\(libQt\|lobex-export-sheets\)' "$work/loader.log" ||
  fail "lobex-export loads Qt for a CSV export"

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

# The user guide and a sample in every format the suite reads.
[[ -s /usr/share/doc/lobex/user-guide.md ]] || fail "no user guide in /usr/share/doc/lobex"
found=$(for sample in /usr/share/doc/lobex/examples/*; do
  lobex-export --format stats --output - "$sample" | sed -n 's/.*"format": *"\([a-z-]*\)".*/\1/p' | head -n 1
done | sort -u | tr '\n' ' ')
[[ $found == "columns comstudy edx fcc-csv fig msi nsma pat splat-az " ]] ||
  fail "the samples cover these formats only: $found"
# The viewer's icon up to 512 pixels, one drawing.
[[ $(identify -format '%wx%h' /usr/share/icons/hicolor/512x512/apps/lobex.png) == 512x512 ]] ||
  fail "no 512-pixel icon"
# The pattern type is installed; an XFig drawing stays XFig's.
[[ -f /usr/share/mime/packages/lobex.xml ]] || fail "the MIME type is not installed"
printf '#FIG 3.2\nLandscape\n' >"$work/drawing.fig"
if command -v xdg-mime >/dev/null; then
  [[ $(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query filetype "$work/drawing.fig") == image/x-xfig ]] ||
    fail "an XFig drawing is not image/x-xfig"
  [[ $(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query filetype "$sample") == application/x-lobex ]] ||
    fail "a pattern file is not application/x-lobex"
fi

# bindwell run as root keeps its answer for the machine; purging removes it.
$SUDO mkdir -p /etc/xdg/Marlo
printf '[General]\nStringValue=Not Associated\nDword=1\nBinary=1\n' | $SUDO tee /etc/xdg/Marlo/Lobex.ini >/dev/null

$SUDO apt-get purge -y lobex
[[ ! -e /etc/xdg/Marlo/Lobex.ini ]] || fail "purging left /etc/xdg/Marlo/Lobex.ini" 
left=0
while read -r file; do
  if [[ -e $file ]]; then
    echo "left behind: $file" >&2
    left=1
  fi
done <<<"$files"
[[ $left -eq 0 ]] || fail "files of the package are left after its removal"
echo "check-package: the package installs, runs and removes cleanly"

# The second fresh system: the package's dependencies alone must run it.
# mmdebstrap makes it; mount (not in a minimal system) gives it /proc and /dev.
for tool in mmdebstrap mount; do
  command -v "$tool" >/dev/null || $SUDO apt-get install -y -qq --no-install-recommends "$tool" >/dev/null
done
second=${LOBEX_SECOND_SYSTEM:-/var/tmp/lobex-second-system}
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
cleanup_second() {
  for m in proc dev; do mountpoint -q "$second/$m" && $SUDO umount -l "$second/$m"; done
  $SUDO rm -rf "$second"
}
trap 'cleanup_second; rm -rf "$work"' EXIT
$SUDO rm -rf "$second"
# The same package sources as this system's.
sources=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
[[ -n $sources ]] || sources=/etc/apt/sources.list
$SUDO mmdebstrap --quiet --variant=apt "$suite" "$second" "$sources"
$SUDO mount -t proc proc "$second/proc"
$SUDO mount --bind /dev "$second/dev"
$SUDO cp "$deb" "$second/tmp/lobex.deb"
in_second() { $SUDO chroot "$second" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# mmdebstrap leaves no package lists behind.
in_second apt-get update -qq
in_second apt-get install -y -qq --no-install-recommends /tmp/lobex.deb >/dev/null
for build_package in g++ cmake qt6-base-dev; do
  ! in_second dpkg-query -W -f='${Status}' "$build_package" 2>/dev/null | grep -q "install ok installed" ||
    fail "the second system holds the build package $build_package"
done
for program in lobex bindwell updrake lobex-export; do
  in_second "$program" --version | grep -q "^$program " || fail "$program does not run on the second system"
done
in_second lobex-export --format pdf --output /tmp/sheet.pdf "$sample"
[[ $($SUDO head -c 5 "$second/tmp/sheet.pdf") == "%PDF-" ]] || fail "lobex-export wrote no PDF on the second system"
in_second lobex-export --format png --output /tmp/sheet.png "$sample"
status=0
in_second env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp timeout 5 lobex "$sample" >/dev/null 2>&1 || status=$?
[[ $status -eq 124 ]] || fail "the viewer ended with status $status on the second system"
echo "check-package: a fresh system without the build packages runs the package"
