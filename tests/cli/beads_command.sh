#!/usr/bin/env bash
# tessellora-cli beads table: a table from two brands' palettes (installed
# into the standards folder, or from --palettes) reads back with all their
# colours; a single brand gives the shipped table of that brand; bad brands,
# no brand and an unwritable file are refused.
# Arguments: the tessellora-cli, resources/palettes, resources/tables.
source "$(dirname "$0")/common.sh"
palettes="$2"
tables="$3"

colours() { tail -n +3 "$1" | grep -c .; }
expected=$(( $(colours "$palettes/Hama.dat") + $(colours "$palettes/Perler.dat") ))

"$cli" beads table --brands hama,perler "$work/hp.xml" > "$work/out.txt"
grep -q "Wrote a beads table of $expected colours (Hama, Perler)" "$work/out.txt" || fail "summary: $(cat "$work/out.txt")"
"$cli" table info --json "$work/hp.xml" | python3 -c '
import json, sys
d = json.load(sys.stdin)
n = int(sys.argv[1])
assert d["ok"] and d["library"] == "Beads" and d["colourCount"] == n and d["shapeCount"] == 1, d
assert d["shapes"][0]["width"] == 1 and d["shapes"][0]["height"] == 1 and d["shapes"][0]["colours"] == n, d
assert d["colours"][0]["name"] == "H01 - White", d["colours"][0]
assert not d["messages"], d["messages"]' "$expected"

# The palettes were installed into the standards folder; brand order does not
# follow the command line.
for brand in Artkal Hama Perler Nabbi; do
  cmp -s "$palettes/$brand.dat" "$TESSELLORA_HOME/documents/Standards/$brand.dat" || fail "$brand.dat not installed"
done
"$cli" beads table --brands "Perler, HAMA" "$work/ph.xml" > /dev/null
cmp -s "$work/hp.xml" "$work/ph.xml" || fail "brand order depends on the command line"

# One brand from the repository's palettes is exactly the shipped table.
"$cli" beads table --palettes "$palettes" --brands nabbi --json "$work/n.xml" > "$work/n.json"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["ok"] and d["colourCount"] == 30, d' \
  "$work/n.json"
cmp -s "$work/n.xml" "$tables/Beads Nabbi.xml" || fail "nabbi table differs from the shipped one"

refused() {  # expected reason, then the arguments
  local reason="$1"; shift
  if "$cli" beads table "$@" 2> "$work/err.txt" > /dev/null; then fail "accepted: $*"; fi
  grep -qi "$reason" "$work/err.txt" || fail "reason for $*: $(cat "$work/err.txt")"
}
refused 'unknown bead brand "lego"' --brands hama,lego "$work/x.xml"
refused "at least one bead brand" --brands "," "$work/x.xml"
refused "brands is required" "$work/x.xml"
refused "No bead palette was found" --palettes "$work/empty" --brands hama "$work/x.xml"
refused "$work/no/such/folder/x.xml" --brands hama "$work/no/such/folder/x.xml"
[ ! -e "$work/x.xml" ] || fail "a refused command wrote its file"
echo "cli beads command: all passed"
