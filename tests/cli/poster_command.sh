#!/usr/bin/env bash
# tessellora-cli poster: a project's mosaic printed as 3 x 2 A4 sheets into a
# PDF, read back with pdfinfo (six A4 pages) and rendered with pdftoppm: the
# stud centres of the mosaic picture, mapped through the page layout and the
# tiling, show on the sheets in their own colour, so the tiles together hold
# the whole picture once, in print order (down the first column first).
source "$(dirname "$0")/common.sh"
picture="$2"
for tool in pdfinfo pdftoppm convert; do
  command -v "$tool" > /dev/null || { echo "$tool not found: skipped"; exit 0; }
done

cp "$picture" "$work/cat.png"
"$cli" create "$work/cat.png" --width 24 --png "$work/m.png" --project "$work/m.pbx" --quiet || fail "create"
"$cli" poster "$work/m.pbx" --pages 3x2 --paper A4 "$work/p.pdf" > /dev/null || fail "poster"
# Only the poster is written: no automatic save beside the picture.
[ ! -e "$work/cat_Result.png" ] || fail "poster saved the picture automatically"
pdfinfo "$work/p.pdf" > "$work/info.txt"
grep -q "^Pages: *6$" "$work/info.txt" || { cat "$work/info.txt"; fail "not six pages"; }
grep -q "^Page size:.*(A4)" "$work/info.txt" || fail "not A4"
pdftoppm -r 36 "$work/p.pdf" "$work/sheet"
convert "$work/m.png" "$work/m.ppm"

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$work" << 'PY' || fail "the sheets do not show the picture's tiles"
import sys
from ppm import read_ppm
work = sys.argv[1]

def ppm(path):
    return read_ppm(path)

def at(img, x, y):
    width, height, pixels = img
    x = min(max(int(x), 0), width - 1); y = min(max(int(y), 0), height - 1)
    i = 3 * (y * width + x)
    return pixels[i:i + 3]

def rnd(v):  # halves to even, as the program rounds
    return round(v)

mosaic = ppm(f"{work}/m.ppm")
w, h = mosaic[0], mosaic[1]
nx, ny, pw, ph = 3, 2, 595, 842          # A4 portrait in points
f = min(pw / w, ph / h)
W, H = rnd(pw / f), rnd(ph / f)
k = 434 / w
z = min(1, rnd(100 * k) / (100 * k))      # "Page fill": the bar at its maximum
ox, oy = rnd((1 - z) * w / 2), rnd((1 - z) * h / 2)
xs = [rnd(W * i / nx) for i in range(nx + 1)]
ys = [rnd(H * j / ny) for j in range(ny + 1)]
tw, th = rnd(W / nx), rnd(H / ny)
pages = {}
def sheet(i, j):
    n = i * ny + j + 1
    if n not in pages:
        pages[n] = ppm(f"{work}/sheet-{n}.ppm")
    return pages[n]

def shown(u, v):
    i = max(c for c in range(nx) if xs[c] <= u)
    j = max(r for r in range(ny) if ys[r] <= v)
    page = sheet(i, j)
    scale = min(page[0] / tw, page[1] / th)
    left, top = (page[0] - tw * scale) / 2, (page[1] - th * scale) / 2
    sx = left + (u - xs[i]) / (xs[i + 1] - xs[i]) * tw * scale
    sy = top + (v - ys[j]) / (ys[j + 1] - ys[j]) * th * scale
    return at(page, sx, sy)

def near(a, b, tolerance=48):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))

# 20 pixels a stud: the centre of every stud.
checked = matched = 0
for y in range(10, h, 20):
    for x in range(10, w, 20):
        checked += 1
        matched += near(shown(ox + x * z, oy + y * z), at(mosaic, x, y))
# Below the picture the page is white.
white = sum(near(shown(u, v), b"\xff\xff\xff", 8)
            for v in range(oy + h + 10, H - 5, 25) for u in range(5, W - 5, 25))
whites = len(range(oy + h + 10, H - 5, 25)) * len(range(5, W - 5, 25))
print(f"{matched}/{checked} stud centres, {white}/{whites} white points")
sys.exit(0 if matched >= 0.95 * checked and white == whites else 1)
PY

# Refused with a reason, nothing written.
for pages in 0x2 21x1 3 x; do
  if "$cli" poster "$work/m.pbx" --pages "$pages" "$work/bad.pdf" 2> "$work/err.txt"; then
    fail "accepted --pages $pages"
  fi
  [ -s "$work/err.txt" ] && [ ! -e "$work/bad.pdf" ] || fail "--pages $pages: no reason or a file"
done
echo "cli poster: all passed"
