#!/usr/bin/env bash
# Perceptual matching and the colour accuracy report: on two sample photos
# with the shipped LEGO table, matching by CIEDE2000 gives a mean CIEDE2000
# not above the RGB matching's; the reported mean and 95th percentile equal
# an independent computation (the published formulas, written out below)
# from the two pictures written: the picture at one pixel per stud and the
# matched colours. `create --json` reports the accuracy of its mosaic.
source "$(dirname "$0")/common.sh"
samples="$2"
command -v convert > /dev/null || { echo "convert (ImageMagick) not found: skipped"; exit 0; }

for photo in chelsea.png coffee.png; do
  for metric in rgb ciede2000; do
    "$cli" match "$samples/$photo" --width 40 --metric "$metric" --png "$work/$metric.png" \
      --reference-png "$work/reference.png" --json > "$work/$metric.json" || fail "$photo $metric"
    convert "$work/$metric.png" "$work/$metric.ppm"
  done
  convert "$work/reference.png" "$work/reference.ppm"
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$work" "$photo" << 'PY' || fail "$photo: the accuracy report"
import json, math, sys
from ppm import read_ppm
work, photo = sys.argv[1], sys.argv[2]

def ppm(path):
    pixels = read_ppm(path)[2]
    return [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]

def lab(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))

def de2000(p, q):
    (L1, a1, b1), (L2, a2, b2) = p, q
    cbar = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(cbar ** 7 / (cbar ** 7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if c1 else 0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if c2 else 0
    dh = 0 if c1 * c2 == 0 else h2 - h1
    dh += -360 if dh > 180 else 360 if dh < -180 else 0
    dH = 2 * math.sqrt(c1 * c2) * math.sin(math.radians(dh / 2))
    lbar, cbar = (L1 + L2) / 2, (c1 + c2) / 2
    if c1 * c2 == 0: hbar = h1 + h2
    elif abs(h1 - h2) <= 180: hbar = (h1 + h2) / 2
    else: hbar = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hbar - 30)) + 0.24 * math.cos(math.radians(2 * hbar))
         + 0.32 * math.cos(math.radians(3 * hbar + 6)) - 0.20 * math.cos(math.radians(4 * hbar - 63)))
    sl = 1 + 0.015 * (lbar - 50) ** 2 / math.sqrt(20 + (lbar - 50) ** 2)
    sc, sh = 1 + 0.045 * cbar, 1 + 0.015 * cbar * t
    rt = (-math.sin(math.radians(60 * math.exp(-((hbar - 275) / 25) ** 2)))
          * 2 * math.sqrt(cbar ** 7 / (cbar ** 7 + 25 ** 7)))
    dl, dc = (L2 - L1) / sl, (c2 - c1) / sc
    dH /= sh
    return math.sqrt(dl * dl + dc * dc + dH * dH + rt * dc * dH)

reference = [lab(p) for p in ppm(f"{work}/reference.ppm")]
means = {}
for metric in ("rgb", "ciede2000"):
    report = json.load(open(f"{work}/{metric}.json"))["quality"]
    errors = sorted(de2000(r, lab(m)) for r, m in zip(reference, ppm(f"{work}/{metric}.ppm")))
    mean = sum(errors) / len(errors)
    p95 = errors[math.ceil(0.95 * len(errors)) - 1]
    assert abs(report["meanDeltaE2000"] - mean) < 1e-3, (metric, report["meanDeltaE2000"], mean)
    assert abs(report["p95DeltaE2000"] - p95) < 1e-3, (metric, report["p95DeltaE2000"], p95)
    assert sum(c["studs"] for c in report["perColour"]) == len(errors)
    means[metric] = mean
print(f"{photo}: mean CIEDE2000 {means['rgb']:.3f} matched by RGB, {means['ciede2000']:.3f} by CIEDE2000")
assert means["ciede2000"] <= means["rgb"]
PY
done

# The mosaic's own report, and a metric that does not exist.
"$cli" create "$samples/chelsea.png" --width 24 --metric cie94 --json > "$work/create.json" || fail "create"
python3 -c "import json,sys; q=json.load(open(sys.argv[1]))['quality']; assert 0 < q['meanDeltaE2000'] <= q['p95DeltaE2000'] and q['perColour']" \
  "$work/create.json" || fail "create --json has no accuracy report"
if "$cli" match "$samples/chelsea.png" --width 8 --metric lab --png "$work/x.png" 2> "$work/err.txt"; then
  fail "--metric lab accepted"
fi
grep -q -- "--metric" "$work/err.txt" || fail "no reason for --metric lab"
echo "cli quality: all passed"
