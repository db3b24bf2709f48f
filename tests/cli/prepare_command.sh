#!/usr/bin/env bash
# Source preparation from the command line: tessellora-cli prepare writes the
# prepared picture (with alpha when keyed), create and match take the same
# options, values out of range are refused with the range, and table patch
# writes the colour test patch.
source "$(dirname "$0")/common.sh"
picture="$2"

# A 40 x 30 white picture with a red 10 x 10 square, as a 24-bit BMP.
python3 - "$work/square.bmp" <<'PY'
import struct, sys
w, h = 40, 30
row = (w * 3 + 3) // 4 * 4
pixels = bytearray()
for y in range(h):
    line = bytearray()
    for x in range(w):
        line += bytes((0, 0, 255)) if 15 <= x < 25 and 10 <= y < 20 else bytes((255, 255, 255))
    pixels += line + bytes(row - len(line))
header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(header + info + pixels)
PY

# The key makes the white see-through: the prepared PNG has alpha 0 there.
"$cli" prepare "$work/square.bmp" --chroma-key FFFFFF --tolerance 0 --feather 0 --png "$work/keyed.png" \
  --quiet || fail "prepare with a key"
python3 - "$work/keyed.png" <<'PY' || fail "keyed picture's alpha"
import struct, sys, zlib
b = open(sys.argv[1], 'rb').read()
w, h, depth, kind = struct.unpack('>IIBB', b[16:26])
assert (w, h, depth, kind) == (40, 30, 8, 6), (w, h, depth, kind)
at, data = 8, b''
while at < len(b):
    n, = struct.unpack('>I', b[at:at + 4])
    if b[at + 4:at + 8] == b'IDAT': data += b[at + 8:at + 8 + n]
    at += 12 + n
raw = zlib.decompress(data)
stride = w * 4 + 1
def unfiltered():
    prev = bytearray(w * 4)
    rows = []
    for y in range(h):
        f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a = line[i - 4] if i >= 4 else 0
            up = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + up) & 255
            elif f == 3: line[i] = (line[i] + (a + up) // 2) & 255
            elif f == 4:
                p = a + up - c
                pa, pb, pc = abs(p - a), abs(p - up), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else up if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows
rows = unfiltered()
assert rows[0][3] == 0, "white corner keyed"
assert rows[15][20 * 4 + 3] == 255 and rows[15][20 * 4] == 255, "red square kept"
PY

# create: the keyed white gets no bricks.
plain=$("$cli" create "$work/square.bmp" --width 40 --height 30 --json --quiet | python3 -c \
  'import json,sys; print(json.load(sys.stdin)["brickCount"])')
keyed=$("$cli" create "$work/square.bmp" --width 40 --height 30 --chroma-key ffffff --json --quiet | python3 -c \
  'import json,sys; print(json.load(sys.stdin)["brickCount"])')
[ "$keyed" -gt 0 ] && [ $((keyed * 4)) -lt "$plain" ] || fail "keyed mosaic has $keyed bricks, plain $plain"

# match: contrast and the photo filter change the matched picture.
"$cli" match "$picture" --width 40 --png "$work/m0.png" --quiet
"$cli" match "$picture" --width 40 --contrast 20 --saturation 20 --filter 0000ff --filter-mode Multiply \
  --filter-opacity 80 --weights 10,0,-10 --png "$work/m1.png" --quiet || fail "match with preparation"
cmp -s "$work/m0.png" "$work/m1.png" && fail "preparation did not change the match"

# Refusals name the range or the reason and exit non-zero.
check_refused() {
  local expected=$1
  shift
  if "$cli" "$@" > "$work/out.txt" 2>&1; then fail "$* exited 0"; fi
  grep -q -- "$expected" "$work/out.txt" || fail "$*: $(cat "$work/out.txt")"
}
check_refused "-20 to 20" prepare "$picture" --contrast 30 --png "$work/x.png"
check_refused "-10 to 10" prepare "$picture" --weights 0,11,0 --png "$work/x.png"
check_refused "0 to 10" match "$picture" --width 20 --tolerance 11 --png "$work/x.png"
check_refused "no blend mode" create "$picture" --width 20 --filter 00ff00 --filter-mode 46 --json
check_refused "six hex digits" prepare "$picture" --chroma-key 12345 --png "$work/x.png"

# The test patch of the emergency table's 8 colours is 32 x 16 pixels.
"$cli" table emergency "$work/em.xml" > /dev/null
"$cli" table patch "$work/em.xml" "$work/patch.bmp" > /dev/null || fail "table patch"
python3 -c 'import struct,sys; b=open(sys.argv[1],"rb").read(); w,h=struct.unpack("<ii",b[18:26]); assert (w,abs(h))==(32,16),(w,h)' \
  "$work/patch.bmp" || fail "patch size"
check_refused "png, .bmp or .jpg" table patch "$work/em.xml" "$work/patch.gif"
echo "cli prepare: all passed"
