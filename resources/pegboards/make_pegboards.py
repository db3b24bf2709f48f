#!/usr/bin/env python3
"""Writes the pegboard pictures we ship: one black pixel per peg on white.

A board's peg pitch is given by its file name: "10 ..." 10 mm, "26 ..." 2.6 mm,
"5 ..." 5 mm. The program draws a bead of 105.83, 52.92 or 27.52 result pixels
at 4.1666665 result pixels per board pixel, so the pegs lie 25.4, 12.7 and
6.604 board pixels apart (2.54 board pixels per millimetre).

Run from this folder: python3 make_pegboards.py
"""
import math
import struct
import zlib

PIXELS_PER_MM = 2.54
# Pitch in mm and the board's size in pegs across, per peg size: the common
# board sizes of each size (maxi 10 mm, midi 5 mm, mini 2.6 mm).
SIZES = [("10", 10.0, 14), ("5", 5.0, 29), ("26", 2.6, 29)]


def inside_round(u, v):
    return u * u + v * v <= 1.0


def inside_heart(u, v):
    # The classic implicit heart, v pointing down in the picture.
    x, y = u * 1.15, -v * 1.15 + 0.25
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def inside_star(u, v):
    # A five-pointed star with its top point up.
    r = math.hypot(u, v)
    if r == 0:
        return True
    a = math.atan2(u, -v) % (2 * math.pi / 5)
    a = abs(a - math.pi / 5)
    inner, outer = 0.45, 1.0
    # The edge between an outer point (angle pi/5 away) and an inner corner.
    ox, oy = outer * math.cos(math.pi / 5), outer * math.sin(math.pi / 5)
    ix, iy = inner, 0.0
    px, py = r * math.cos(a), r * math.sin(a)
    cross = (ox - ix) * (py - iy) - (oy - iy) * (px - ix)
    return cross >= 0


def pegs_square(n, pitch):
    return [(i * pitch, j * pitch) for i in range(n) for j in range(n)]


def pegs_shape(n, pitch, inside):
    half = (n - 1) / 2.0
    pegs = []
    for i in range(n):
        for j in range(n):
            u, v = (i - half) / (half + 0.5), (j - half) / (half + 0.5)
            if inside(u, v):
                pegs.append((i * pitch, j * pitch))
    return pegs


def pegs_hexagon(n, pitch):
    # A hexagon of pegs on a triangular lattice: rows pitch * sqrt(3) / 2
    # apart, every other row shifted by half a pitch.
    side = (n + 1) // 2
    rows = 2 * side - 1
    dy = pitch * math.sqrt(3) / 2
    pegs = []
    for r in range(rows):
        count = 2 * side - 1 - abs(r - (side - 1))
        x0 = (rows - count) * pitch / 2.0
        for k in range(count):
            pegs.append((x0 + k * pitch, r * dy))
    return pegs


def write_png(path, width, height, pegs):
    black = set(pegs)
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.append(0 if (x, y) in black else 255)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def board(prefix, name, mm, pegs_of):
    pitch = mm * PIXELS_PER_MM
    pegs = pegs_of(pitch)
    # Half a pitch and three pixels of margin: no peg on the two outer rows
    # and columns, which the mosaic never colours.
    margin = pitch / 2 + 3
    pixels = sorted({(round(x + margin), round(y + margin)) for x, y in pegs})
    width = max(x for x, _ in pixels) + round(margin) + 1
    height = max(y for _, y in pixels) + round(margin) + 1
    write_png(f"{prefix} {name}.png", width, height, pixels)
    print(f"{prefix} {name}.png: {width} x {height} pixels, {len(pixels)} pegs")


def main():
    for prefix, mm, n in SIZES:
        board(prefix, "Square", mm, lambda p, n=n: pegs_square(n, p))
        board(prefix, "Round", mm, lambda p, n=n: pegs_shape(n + 1, p, inside_round))
        board(prefix, "Heart", mm, lambda p, n=n: pegs_shape(n, p, inside_heart))
        board(prefix, "Star", mm, lambda p, n=n: pegs_shape(n + 1, p, inside_star))
        board(prefix, "Hexagon", mm, lambda p, n=n: pegs_hexagon(n, p))


if __name__ == "__main__":
    main()
