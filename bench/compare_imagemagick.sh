#!/usr/bin/env bash
# Times our resample-and-match against ImageMagick's resize + remap on the
# same picture and palette, as whole commands (load, work, save), and prints
# our time over theirs. Both do the same work: the triangle filter (our
# "smooth" resize; at the picture's own size both keep the picture, so
# ImageMagick keeps its default filter there, with which it skips the
# resize as we do), no dithering, the same 150 colours; each command runs
# once untimed first (our first start installs its tables, and both load
# their libraries from disk), then the runs alternate between the two so
# that a busy machine slows both alike; the median of each is taken.
#   usage: bench/compare_imagemagick.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
cli="$build/src/cli/tessellora-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSELLORA_HOME="$work/home"

# ImageMagick itself, not a wrapper script in front of it on the PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "ImageMagick's convert is not installed at $convert"; exit 1; }
"$convert" resources/samples/hubble_deep_field.jpg -resize '1296x1130!' "$work/photo.png"

# 150 colours spread over the RGB cube (as the benchmarks' wide table, with
# black as 1, 1, 1), as a colour table for us and as a palette picture for
# ImageMagick.
colour() {
  local k=$((($1 * 97) % 216))
  r=$(((k % 6) * 51)) g=$(((k / 6 % 6) * 51)) b=$(((k / 36) * 51))
  [ $((r + g + b)) -eq 0 ] && r=1 g=1 b=1
  return 0
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?><dataset><unity>100</unity><library>Lego</library><folder/><set>'
  for ((c = 0; c < 150; c++)); do
    colour $c
    echo "<color number=\"$((c + 1))\"><name>C$c</name><red>$r</red><green>$g</green><blue>$b</blue></color>"
  done
  echo '</set><bricks><stone ID="3005">'
  for ((c = 0; c < 150; c++)); do
    echo "<color number=\"$((c + 1))\"><name>C$c</name><width>1</width><height>1</height><cost>5</cost><amount>0</amount><file>No file</file></color>"
  done
  echo '</stone></bricks></dataset>'
} > "$work/wide150.xml"
{
  echo "P3 150 1 255"
  for ((c = 0; c < 150; c++)); do
    colour $c
    echo "$r $g $b"
  done
} > "$work/palette.ppm"
"$convert" "$work/palette.ppm" "$work/palette.png"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
# Seconds one run of the command takes (its output dropped).
seconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  echo "$EPOCHREALTIME - $start" | bc -l
}

for size in 96x84 256x223 1296x1130; do
  w=${size%x*}; h=${size#*x}
  ours=("$cli" match "$work/photo.png" --table "$work/wide150.xml" --width "$w" --height "$h"
        --no-autocrop --resize smooth --png "$work/ours.png" --quiet)
  filter=(-filter Triangle)
  [ "$size" = 1296x1130 ] && filter=()
  theirs=("$convert" "$work/photo.png" "${filter[@]}" -resize "${w}x${h}!" -dither None
          -remap "$work/palette.png" "$work/theirs.png")
  "${ours[@]}" >/dev/null 2>&1 || { echo "tessellora-cli match failed"; exit 1; }
  "${theirs[@]}" >/dev/null 2>&1 || { echo "ImageMagick failed"; exit 1; }
  : > "$work/ours.times"
  : > "$work/theirs.times"
  for ((i = 0; i < runs; i++)); do
    seconds "${ours[@]}" >> "$work/ours.times"
    seconds "${theirs[@]}" >> "$work/theirs.times"
  done
  ours_median=$(median < "$work/ours.times")
  theirs_median=$(median < "$work/theirs.times")
  printf '%-10s ours %6.3f s   ImageMagick %6.3f s   ours/theirs %.2f\n' "$size" "$ours_median" \
    "$theirs_median" "$(echo "$ours_median / $theirs_median" | bc -l)"
done
