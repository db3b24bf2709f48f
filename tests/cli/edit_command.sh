#!/usr/bin/env bash
# The edit command: brick edits on a project's mosaic as the Builder makes
# them. A refused edit writes nothing; an accepted one writes the project
# (with the edited layout), the edited picture and the layers as a
# Photoshop file, which ImageMagick reads back: one layer per colour with
# its name, and a merged picture equal to the edited picture.
source "$(dirname "$0")/common.sh"
picture="$2"
cd "$work"

# 10 pixels a stud: the Builder's layers are then of the picture's size.
"$cli" create "$picture" --width 24 --pixels-per-stud 10 --project p.xml --png before.png --quiet > /dev/null ||
  fail "create"

# Refusals: each names its reason and leaves no file behind.
refuse() {
  local reason="$1"
  shift
  if "$cli" edit p.xml "$@" --project out.xml --png out.png --psd out.psd > out.txt 2>&1; then
    fail "accepted: $*"
  fi
  grep -q "$reason" out.txt || fail "refusal of $*: $(cat out.txt)"
  [ ! -e out.xml ] && [ ! -e out.png ] && [ ! -e out.psd ] || fail "a refused edit wrote files: $*"
}
refuse "no brick lies at 99,1" --at 99,1 --colour Red
refuse "the table has no colour Mauve" --at 1,1 --colour Mauve
refuse "no --colour for the edit at 2,2" --at 2,2 --at 1,1 --colour Red
# A good edit first, then a bad one: still nothing is written.
refuse "no brick lies at 0,0" --at 1,1 --colour Red --at 0,0 --colour Red

# Every 1 x 2 of the colour at 1,1 becomes red (by BrickLink number 5), then
# the brick at 5,5 white (by name).
"$cli" edit p.xml --at 1,1 --colour 5 --all --at 5,5 --colour White --project out.xml --png out.png \
  --psd out.psd --json > edit.json || fail "edit: $(cat edit.json)"
python3 - edit.json <<'PY' || fail "edit summary: $(cat edit.json)"
import json, sys
d = json.load(open(sys.argv[1]))
first, second = d["edits"]
assert first["to"] == "Red" and first["bricks"] >= 1, d
assert second["to"] == "White" and second["bricks"] in (0, 1), d
assert d["written"] == ["out.xml", "out.png", "out.psd"], d
PY

# The written project holds the edited layout: reopened, its bricks and
# cost are those after the edits (the brick at 5,5 is white already).
"$cli" edit out.xml --at 5,5 --colour White --project again.xml --json > again.json ||
  fail "the edited project does not open"
python3 - edit.json again.json <<'PY' || fail "the project lost the edit: $(cat again.json)"
import json, sys
edited, again = (json.load(open(f)) for f in sys.argv[1:3])
assert again["edits"][0]["bricks"] == 0, again
assert again["bricks"] == edited["bricks"] and again["totalCost"] == edited["totalCost"], (edited, again)
PY
[ "$(compare -metric AE before.png out.png null: 2>&1)" != "0" ] || fail "the edit changed no pixel"

# The layers: background plus one per colour, all of the picture's size.
size=$(identify -format '%wx%h' out.png)
identify -format '%[label]|%wx%h\n' out.psd 2> /dev/null > layers.txt || fail "identify cannot read the PSD"
python3 - layers.txt "$size" <<'PY' || fail "layers: $(cat layers.txt)"
import sys
rows = [line.split("|") for line in open(sys.argv[1]).read().splitlines()]
names = [name for name, _ in rows[1:]]      # rows[0] is the merged picture
assert names[0] == "Background" and len(names) >= 3, names
assert len(set(names)) == len(names), names
assert all(size == sys.argv[2] for _, size in rows), rows
PY

# The merged picture, and the layers flattened by ImageMagick itself, equal
# the edited picture.
convert 'out.psd[0]' merged.png || fail "the merged picture cannot be read"
[ "$(compare -metric AE merged.png out.png null: 2>&1)" = "0" ] || fail "merged picture differs"
convert out.psd -delete 0 -background white -flatten flat.png || fail "the layers cannot be read"
[ "$(compare -metric AE flat.png out.png null: 2>&1)" = "0" ] || fail "flattened layers differ"
# Ministeck: an edit at a cell of an L-shape other than its corner
# recolours the whole L and nothing else; the layers are written too.
"$cli" table emergency emergency.xml > /dev/null || fail "emergency table"
"$cli" table preset ministeck --from emergency.xml ministeck.xml > /dev/null || fail "ministeck table"
"$cli" create "$picture" --table ministeck.xml --width 24 --pixels-per-stud 10 --project mini.xml --quiet \
  > /dev/null || fail "create a Ministeck mosaic"
cat > layout.py <<'PY'
import re
TO_CORNER = {5: (0, 1), 6: (0, -1), 7: (1, 0), 8: (-1, 0)}
OTHERS = {1: [(1, 0), (0, -1)], 2: [(1, 0), (0, 1)], 3: [(0, 1), (-1, 0)], 4: [(0, -1), (-1, 0)]}
def layout(path):
    """(x, y) -> [colour, across, down] of every cell the project lists."""
    cells = {}
    for y, body in re.findall(r'<ver column="(\d+)">(.*?)</ver>', open(path).read(), re.S):
        for x, *values in re.findall(r'<hor row="(\d+)">\s*<color>(-?\d+)</color>\s*'
                                     r'<studhor>(-?\d+)</studhor>\s*<studver>(-?\d+)</studver>', body):
            cells[(int(x), int(y))] = [int(v) for v in values]
    return cells
def colour_names(path):
    first_set = re.search(r"<set.*?</set>", open(path).read(), re.S).group(0)
    return re.findall(r"<name>(.*?)</name>", first_set)
PY
# The first L cell that is not a corner, the L's three cells, a new colour.
python3 - mini.xml ministeck.xml > pick.txt <<'PY' || fail "no L-shape in the Ministeck mosaic"
import sys
from layout import *
cells, names = layout(sys.argv[1]), colour_names(sys.argv[2])
x, y = next(c for c, v in sorted(cells.items()) if v[1] == -2 and v[2] in TO_CORNER)
dx, dy = TO_CORNER[cells[(x, y)][2]]
cx, cy = x + dx, y + dy
new = (cells[(x, y)][0] + 1) % len(names)
print(x + 1, y + 1, new, names[new])
PY
read -r lx ly new name < pick.txt
"$cli" edit mini.xml --at "$lx,$ly" --colour "$name" --project mini-out.xml --png mini-out.png --psd mini-out.psd \
  --json > mini-edit.json || fail "Ministeck edit: $(cat mini-edit.json)"
python3 - mini.xml mini-out.xml "$lx" "$ly" "$new" mini-edit.json <<'PY' || fail "Ministeck edit: $(cat mini-edit.json)"
import json, sys
from layout import *
before, after = layout(sys.argv[1]), layout(sys.argv[2])
x, y, new = int(sys.argv[3]) - 1, int(sys.argv[4]) - 1, int(sys.argv[5])
assert json.load(open(sys.argv[6]))["edits"][0]["bricks"] == 1
dx, dy = TO_CORNER[before[(x, y)][2]]
cx, cy = x + dx, y + dy
l_cells = [(cx, cy)] + [(cx + ox, cy + oy) for ox, oy in OTHERS[before[(cx, cy)][2]]]
assert len(after) == len(before)
for cell, value in before.items():
    expected = [new] + value[1:] if cell in l_cells else value
    assert after.get(cell) == expected, (cell, value, after.get(cell))
PY
# The layers are there; their merged picture is not compared: the result
# draws each piece over its neighbours in the order they were laid, and an
# L-shape reaches one pixel into the cells beside it.
identify -format '%[label]|%wx%h\n' mini-out.psd 2> /dev/null > mini-layers.txt ||
  fail "identify cannot read the Ministeck PSD"
grep -q "^Background|$(identify -format '%wx%h' mini-out.png)$" mini-layers.txt ||
  fail "Ministeck layers: $(cat mini-layers.txt)"
echo "edit command: ok"
