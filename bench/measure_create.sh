#!/usr/bin/env bash
# Measures `create` on large murals, one or more builds side by side: peak
# memory against the limit (the result picture at 4 bytes a pixel plus
# 300 MB), wall time, the time the PNG and the PDF add, and the scratch
# bytes left in the temporary folder afterwards.
#   usage: bench/measure_create.sh [widths] CLI [CLI...]
#   e.g.   bench/measure_create.sh "96 256 512 1296" build-before/src/cli/tessellora-cli build-release/src/cli/tessellora-cli
# Each run starts from a fresh settings folder; the picture is the sample
# photo enlarged to 1296 x 1130, as in compare_imagemagick.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
widths="96 256 512 590 1024 1296"
if [[ $# -gt 0 && $1 =~ ^[0-9\ ]+$ ]]; then
  widths=$1
  shift
fi
[[ $# -gt 0 ]] || { echo "usage: $0 [widths] CLI [CLI...]"; exit 2; }
command -v convert >/dev/null || { echo "ImageMagick's convert is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert resources/samples/hubble_deep_field.jpg -resize '1296x1130!' "$work/photo.png"

# Runs one create; prints "peak-MB seconds scratch-bytes".
run() {
  local cli=$1 width=$2
  shift 2
  rm -rf "$work/home" "$work/out"
  mkdir -p "$work/out"
  export TESSELLORA_HOME="$work/home"
  /usr/bin/time -f '%M %e' -o "$work/time" "$cli" create "$work/photo.png" --width "$width" --quiet "$@" \
    >"$work/log" 2>&1 || { echo "failed: $cli create --width $width $*" >&2; cat "$work/log" >&2; exit 1; }
  local kb seconds scratch
  read -r kb seconds <"$work/time"
  # Our own scratch in the temporary folder, leaving out the emergency
  # table that start-up writes there on purpose.
  scratch=$(find "$work/home/tmp" -type f ! -name '*.xml' -printf '%s\n' 2>/dev/null | awk '{s += $1} END {print s + 0}')
  echo "$((kb / 1024)) $seconds $scratch"
}

printf '%-6s %-40s %9s %9s %7s %7s %7s %7s %10s\n' studs build peak-MB limit-MB total-s bare-s +png-s +pdf-s scratch-MB
for width in $widths; do
  for cli in "$@"; do
    read -r peak total scratch < <(run "$cli" "$width" --png "$work/out/m.png" --pdf "$work/out/m.pdf" \
                                       --xlsx "$work/out/m.xlsx" --project "$work/out/m.tpr")
    # The result picture's size from the PNG just written.
    read -r pw ph < <(identify -format '%w %h\n' "$work/out/m.png")
    limit=$(((pw * ph * 4) / 1048576 + 300))
    read -r _ bare _ < <(run "$cli" "$width" --json)
    read -r _ png _ < <(run "$cli" "$width" --png "$work/out/m.png")
    read -r _ pdf _ < <(run "$cli" "$width" --pdf "$work/out/m.pdf")
    printf '%-6s %-40s %9s %9s %7s %7s %7.2f %7.2f %10.1f\n' "$width" "${cli%%/src/*}" "$peak" "$limit" "$total" "$bare" \
      "$(echo "$png - $bare" | bc -l)" "$(echo "$pdf - $bare" | bc -l)" "$(echo "$scratch / 1048576" | bc -l)"
  done
done
