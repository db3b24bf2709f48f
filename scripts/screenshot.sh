#!/bin/sh
# Makes a mosaic in the desktop application and saves a picture of its
# window. Builds nothing: run it after building into build/ (or BUILD_DIR).
#
#   scripts/screenshot.sh [OUT.png] [PICTURE] [WIDTH]
#
# Runs under xvfb-run when it is installed, otherwise on Qt's offscreen
# platform. Settings and results go to a scratch TESSELLORA_HOME.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/screenshot.png}
picture=${2:-$root/resources/samples/chelsea.png}
width=${3:-48}
app="$build/src/gui/tessellora"

if [ ! -x "$app" ]; then
  echo "no $app: build the desktop application first" >&2
  exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
# The product's own look ("Diamond") needs a settings file that names it;
# the file also names the plates a first start would make current.
mkdir -p "$home/data/Settings"
printf '[Directories]\nDataFile=%s\n[Settings]\nUseVisualStyles=1\nVisualStyle=Diamond\n' \
  "$root/resources/tables/LEGO plates.xml" >"$home/data/Settings/Tessellora.ini"

case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac
if command -v xvfb-run >/dev/null 2>&1; then
  TESSELLORA_HOME="$home" xvfb-run -a -s "-screen 0 1400x1000x24" \
    "$app" -geometry 1400x1000+0+0 --screenshot "$out" --picture "$picture" --width "$width"
else
  TESSELLORA_HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$app" --screenshot "$out" --picture "$picture" --width "$width"
fi
