#!/usr/bin/env bash
# Beads on a shaped pegboard from the command line: every peg of the board
# (its black pixels) becomes one bead, the result picture has the pegboard's
# scale, the beads PDF has its three pages, and a pegboard is refused with a
# table that is not beads, with the spreadsheet, and when the board is missing.
source "$(dirname "$0")/common.sh"
cp "$2" "$work/chelsea.png"
beads="$3"
lego="$4"
board="$5"
picture="$work/chelsea.png"

"$cli" create "$picture" --table "$beads" --pegboard "$board" --png "$work/heart.png" \
  --pdf "$work/heart.pdf" --json >"$work/heart.json" || fail "create on a pegboard"

# The pegs: every black pixel of the board, counted by ImageMagick.
pegs=$(convert "$board" -colorspace gray -depth 8 txt:- | grep -c "gray(0)\|#000000")
[ "$pegs" -gt 100 ] || fail "the board has $pegs pegs"
size=$(identify -format "%w %h" "$work/heart.png")
python3 - "$work/heart.json" "$pegs" "$size" <<'PY' || fail "the pegboard summary"
import json, sys
summary = json.load(open(sys.argv[1]))
pegs = int(sys.argv[2])
width, height = map(int, sys.argv[3].split())
p = summary["pegboard"]
assert summary["completed"], summary
assert p["beads"] == pegs == summary["brickCount"], (p, pegs)
assert p["label"] == "5 mm" and p["beadDiameter"] == 53, p
# round(bw x 4.1666665) pixels across, the height in the board's proportion.
assert width == round(p["boardWidth"] * 4.1666665), (width, p)
assert abs(height - p["boardHeight"] / p["boardWidth"] * width) <= 0.5, (height, p)
# The picture is 451 x 300 pixels: the board's canvas is widened to its aspect.
assert abs(p["boardWidth"] / p["boardHeight"] - 451 / 300) < 0.01, p
PY
[ "$(pdfinfo "$work/heart.pdf" | awk '/^Pages:/ {print $2}')" = 3 ] || fail "the beads PDF has 3 pages"
pdfinfo "$work/heart.pdf" | grep -q "Tessellora, Beads Shaped Build Blueprint" || fail "the beads PDF keywords"

# The settings file's pegboard applies unless --no-pegboard says otherwise.
printf '[Mosaic]\nApplyPegboard=1\nPegboard=26 Star.png\nPegSizeCorrection=-2\n' >"$work/settings.ini"
"$cli" create "$picture" --table "$beads" --settings "$work/settings.ini" --width 20 --json >"$work/star.json" ||
  fail "create with the settings' pegboard"
"$cli" create "$picture" --table "$beads" --settings "$work/settings.ini" --width 20 --no-pegboard --json \
  >"$work/plain.json" || fail "create with --no-pegboard"
python3 - "$work/star.json" "$work/plain.json" <<'PY' || fail "the settings' pegboard"
import json, sys
star, plain = (json.load(open(f)) for f in sys.argv[1:])
assert star["pegboard"]["board"] == "26 Star" and star["pegboard"]["beadDiameter"] == 26, star["pegboard"]
assert "pegboard" not in plain and plain["width"] == 20, plain
PY

# Refusals: nothing is made, and the reason is named.
expect_failure() {  # expect_failure WORDS [options...]
  local words="$1"
  shift
  "$cli" create "$picture" --png "$work/refused.png" "$@" 2>"$work/refused.txt" && fail "accepted: $*"
  grep -q "$words" "$work/refused.txt" || fail "no reason '$words' for: $* ($(cat "$work/refused.txt"))"
  [ ! -e "$work/refused.png" ] || fail "a picture was written for: $*"
}
expect_failure "not a beads table" --table "$lego" --pegboard "$board"
expect_failure "spreadsheet" --table "$beads" --pegboard "$board" --xlsx "$work/refused.xlsx"
expect_failure "5 Missing.png" --table "$beads" --pegboard "$work/5 Missing.png"
cp "$board" "$work/Heart.png"
expect_failure "peg size" --table "$beads" --pegboard "$work/Heart.png"
echo "pegboard command: ok"
