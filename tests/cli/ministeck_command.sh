#!/usr/bin/env bash
# Ministeck mosaics from the command line: a seed repeats a layout, --json
# reports the sets, strips and cost at the given prices, --no-l-shapes lays
# none, the PDF blueprint is the Ministeck one, a project keeps its L-shapes,
# and a price that is no number is refused.
source "$(dirname "$0")/common.sh"
cp "$2" "$work/chelsea.png"
table="$3"
picture="$work/chelsea.png"

make() {  # make NAME [options...]: a 40-stud Ministeck mosaic with a project and JSON
  local name="$1"
  shift
  "$cli" create "$picture" --table "$table" --width 40 --project "$work/$name.xml" --png "$work/$name.png" \
    --json "$@" >"$work/$name.json" || fail "create $name"
}

make a --seed 11 --set-price 0,40 --strip-price 0.25
make b --seed 11 --set-price 0,40 --strip-price 0.25
make c --seed 12
make noL --seed 11 --no-l-shapes
cmp -s "$work/a.png" "$work/b.png" || fail "one seed, two pictures"
cmp -s "$work/a.png" "$work/c.png" && fail "two seeds, one picture"

python3 - "$work" <<'PY' || fail "the JSON summaries"
import json, sys
folder = sys.argv[1]
a, c, no_l = (json.load(open(f"{folder}/{n}.json")) for n in ("a", "c", "noL"))
m = a["ministeck"]
assert a["kind"] == "Ministeck" and a["completed"], a["kind"]
assert m["seed"] == 11 and m["setPrice"] == 0.4 and m["stripPrice"] == 0.25, m
assert m["sets"] == sum(p["sets"] for p in m["perColour"]) > 0, m
assert m["strips"] == sum(p["strips"] for p in m["perColour"]), m
assert abs(m["cost"] - round(m["sets"] * 0.4 + m["strips"] * 0.25, 2)) < 1e-9, m
# Every stud is covered: the pieces' cells add up to the mosaic.
cells = {"1x1": 1, "1x2": 2, "1x3": 3, "2x2": 4, "L-shape": 3}
def studs(summary):
    return sum(cells[b["shape"]] * b["count"] for b in summary["bricks"])
assert studs(a) == a["width"] * a["height"], (studs(a), a["width"], a["height"])
assert any(b["shape"] == "L-shape" for b in a["bricks"]), "no L-shape at all"
assert not any(b["shape"] == "L-shape" for b in no_l["bricks"]), "L-shapes though switched off"
assert studs(no_l) == no_l["width"] * no_l["height"]
PY

# The project keeps every L-shape: reopened, the picture and the parts are the same.
grep -q "<studhor>-2</studhor>" "$work/a.xml" || fail "no L-shape cell in the project"
"$cli" create --open-project "$work/a.xml" --png "$work/reopened.png" --json >"$work/reopened.json" \
  || fail "reopen the project"
cmp -s "$work/a.png" "$work/reopened.png" || fail "the reopened project draws another picture"
python3 - "$work/a.json" "$work/reopened.json" <<'PY' || fail "the reopened project's parts"
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:])
assert a["bricks"] == b["bricks"], "pieces differ"
assert a["ministeck"]["perColour"] == b["ministeck"]["perColour"], "sets and strips differ"
PY

# The Ministeck blueprint: cover, summary, 2 x 1 piece pages of 32 studs, code page.
"$cli" create "$picture" --table "$table" --width 40 --seed 11 --pdf "$work/m.pdf" --quiet || fail "Ministeck PDF"
pdfinfo "$work/m.pdf" >"$work/info.txt"
grep -q "^Pages: *5$" "$work/info.txt" || fail "Ministeck PDF pages: $(grep Pages "$work/info.txt")"
grep -q "Tessellora, LEGO Build Blueprint" "$work/info.txt" || fail "Ministeck PDF keywords"
pdftotext "$work/m.pdf" "$work/m.txt"
grep -q 'Ministeck Project Summary "chelsea"' "$work/m.txt" || fail "Ministeck PDF summary"
grep -q "L-shape" "$work/m.txt" || fail "Ministeck PDF L-shape rows"

# Refusals name the option.
if "$cli" create "$picture" --table "$table" --width 40 --set-price cheap --json >/dev/null 2>"$work/err.txt"; then
  fail "a set price that is no number was taken"
fi
grep -q -- "--set-price cheap" "$work/err.txt" || fail "refusal: $(cat "$work/err.txt")"
echo "ministeck command checks passed"
