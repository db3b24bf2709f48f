#!/usr/bin/env bash
# The BrickLink commands: the shipped catalogue is installed and described,
# a table built from it reads back, a DUPLO table makes a DUPLO mosaic, the
# wanted list of a mosaic names every part and colour it uses, and a
# catalogue zip is installed only when it is sound.
source "$(dirname "$0")/common.sh"
# A copy: nothing may be written beside the picture.
cp "$2" "$work/chelsea.png"
picture="$work/chelsea.png"

# The first start installs the catalogue copy.
"$cli" bricklink info --json > "$work/info.json" || fail "bricklink info"
python3 - "$work/info.json" <<'PY' || fail "catalogue summary: $(cat "$work/info.json")"
import json, sys
info = json.load(open(sys.argv[1]))
assert info["colours"] >= 80 and info["parts"] > 0, info
assert info["combinations"] == info["priceRows"] > 0, info
assert info["estimatedPrices"] is True and info["updateSource"] == "", info
PY

# A table of two plates in three colours reads back as a BrickLink table.
"$cli" bricklink table --parts 3024,3023 --colours 1,11,86 "$work/mine.xml" > /dev/null || fail "bricklink table"
"$cli" table info "$work/mine.xml" --json > "$work/mine.json" || fail "built table does not read back"
python3 - "$work/mine.json" <<'PY' || fail "built table: $(cat "$work/mine.json")"
import json, sys
t = json.load(open(sys.argv[1]))
assert t["colourCount"] == 3 and t["shapeCount"] == 2 and t["catalogue"] == "2026-12", t
PY
if "$cli" bricklink table --parts 3024,99999 --colours 1 "$work/x.xml" > "$work/out.txt" 2>&1; then
  fail "an unknown part was accepted"
fi
grep -q "no part 99999" "$work/out.txt" || fail "unknown part: $(cat "$work/out.txt")"

# DUPLO: the preset's part is a DUPLO brick in the catalogue, so the mosaic
# is made at half size and doubled.
"$cli" table preset duplo --from "$work/mine.xml" "$work/duplo.xml" > /dev/null
kind=$("$cli" create "$picture" --table "$work/duplo.xml" --width 40 --json --quiet |
  python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["kind"], d["width"] % 2, d["height"] % 2)')
[ "$kind" = "Duplo 0 0" ] || fail "DUPLO mosaic: $kind"

# The wanted list: one ITEM per part and colour used, shape-major, MINQTY
# the amount; the CSV has the same rows.
"$cli" create "$picture" --table "$work/mine.xml" --width 32 --json --quiet --project "$work/p.xml" \
  --wanted "$work/wanted.xml" --wanted-csv "$work/wanted.csv" > "$work/create.json" || fail "create --wanted"
"$cli" bricklink wanted "$work/p.xml" "$work/again.xml" --quiet || fail "bricklink wanted"
cmp -s "$work/wanted.xml" "$work/again.xml" || fail "the project's wanted list differs from the mosaic's"
[ -z "$(ls "$work" | grep _Result)" ] || fail "a result was saved beside the picture: $(ls "$work")"
python3 - "$work/create.json" "$work/wanted.xml" "$work/wanted.csv" <<'PY' || fail "wanted list"
import csv, json, sys
import xml.etree.ElementTree as ET
summary = json.load(open(sys.argv[1]))
items = ET.parse(sys.argv[2]).getroot().findall("ITEM")
assert items, "no items"
tags = ["ITEMTYPE", "ITEMID", "COLOR", "MAXPRICE", "MINQTY", "CONDITION", "REMARKS", "NOTIFY"]
total = 0
for item in items:
    assert [e.tag for e in item] == tags, [e.tag for e in item]
    assert item.find("ITEMTYPE").text == "P" and item.find("CONDITION").text == "N"
    total += int(item.find("MINQTY").text)
assert total == summary["brickCount"], (total, summary["brickCount"])
parts = [i.find("ITEMID").text for i in items]
assert parts == sorted(parts, key=lambda p: ["3024", "3023"].index(p)), parts
rows = list(csv.reader(open(sys.argv[3])))
assert len(rows) == len(items) + 1, (len(rows), len(items))
PY

# Catalogue zips: a sound one is installed with its version; one with a
# path in a member name is refused and the catalogue stays as it was.
folder="$TESSELLORA_HOME/data/Catalogue"
python3 - "$folder" "$work" <<'PY'
import os, sys, zipfile
folder, work = sys.argv[1], sys.argv[2]
names = ["Bricklink_Catalogue.xml", "Bricklink_Parts.xml", "Bricklink_Colours.xml", "Bricklink_Prices.xml"]
with zipfile.ZipFile(os.path.join(work, "good.zip"), "w") as z:
    for n in names:
        z.write(os.path.join(folder, n), n)
with zipfile.ZipFile(os.path.join(work, "evil.zip"), "w") as z:
    for n in names:
        z.write(os.path.join(folder, n), n)
    z.writestr("../x.xml", "<a/>")
PY
if "$cli" bricklink update --zip "$work/evil.zip" --catalogue-version 9.9 > "$work/out.txt" 2>&1; then
  fail "a zip with ../x.xml was installed"
fi
[ ! -e "$TESSELLORA_HOME/data/x.xml" ] || fail "../x.xml was written"
"$cli" bricklink info --json | grep -q '"version": "2026-12"' || fail "the refused zip changed the version"
"$cli" bricklink update --zip "$work/good.zip" --catalogue-version 2027-01 > /dev/null || fail "good zip"
"$cli" bricklink info --json | grep -q '"version": "2027-01"' || fail "the installed zip's version was not kept"

# No update source: the check says so and fails.
if "$cli" bricklink update --check > "$work/out.txt" 2>&1; then fail "a check without a source succeeded"; fi
grep -qi "no catalogue update source" "$work/out.txt" || fail "no source: $(cat "$work/out.txt")"
echo "cli bricklink: all passed"
