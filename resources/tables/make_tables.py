#!/usr/bin/env python3
"""Writes the shipped colour tables of this folder.

    python3 make_tables.py           writes the table files
    python3 make_tables.py --check   compares them with what it would write

The facts (colours, availability, prices) and where they come from are
described in README.md; the beads tables are made from the bead palettes in
../palettes. The layout is the one our dataset writer produces: UTF-8
declaration, two spaces per level, one element per line.
"""

import pathlib
import sys

CATALOGUE = "2026-12"  # when these tables were compiled; see README.md

# The colours, in table order:
# BrickLink id, BrickLink name, RGB (hex), Rebrickable id, Rebrickable set-part count.
COLOURS = [
    (1, "White", "FFFFFF", 15, 492452),
    (86, "Light Bluish Gray", "A0A5A9", 71, 487901),
    (85, "Dark Bluish Gray", "6C6E68", 72, 353546),
    (11, "Black", "05131D", 0, 793825),
    (2, "Tan", "E4CD9E", 19, 180183),
    (69, "Dark Tan", "958A73", 28, 66523),
    (241, "Medium Tan", "CCA373", 1089, 417),
    (90, "Light Nougat", "F6D7B3", 78, 10795),
    (28, "Nougat", "D09168", 92, 2752),
    (150, "Medium Nougat", "AA7D55", 84, 37377),
    (88, "Reddish Brown", "582A12", 70, 165406),
    (120, "Dark Brown", "352100", 308, 23299),
    (5, "Red", "C91A09", 4, 307793),
    (59, "Dark Red", "720E0F", 320, 47943),
    (167, "Reddish Orange", "CA4C0B", 1136, 2918),
    (4, "Orange", "FE8A18", 25, 51942),
    (68, "Dark Orange", "A95500", 484, 25369),
    (110, "Bright Light Orange", "F8BB3D", 191, 28706),
    (3, "Yellow", "F2CD37", 14, 206499),
    (103, "Bright Light Yellow", "FFF03A", 226, 11330),
    (236, "Neon Yellow", "EBD800", 1062, 2021),
    (34, "Lime", "BBE90B", 27, 42369),
    (158, "Yellowish Green", "DFEEA5", 158, 3540),
    (36, "Bright Green", "4B9F4A", 10, 24975),
    (6, "Green", "237841", 2, 86199),
    (80, "Dark Green", "184632", 288, 23802),
    (48, "Sand Green", "A0BCAC", 378, 23860),
    (155, "Olive Green", "9B9A5A", 326, 11078),
    (152, "Light Aqua", "ADC3C0", 323, 10170),
    (39, "Dark Turquoise", "008F9B", 3, 21957),
    (156, "Medium Azure", "36AEBF", 322, 26754),
    (153, "Dark Azure", "078BC9", 321, 15146),
    (105, "Bright Light Blue", "9FC3E9", 212, 8562),
    (42, "Medium Blue", "5A93DB", 73, 13241),
    (55, "Sand Blue", "6074A1", 379, 9942),
    (7, "Blue", "0055BF", 1, 199981),
    (63, "Dark Blue", "0A3463", 272, 50632),
    (174, "Blue Violet", "A3A9FF", 1147, 64),
    (154, "Lavender", "E1D5ED", 31, 7920),
    (157, "Medium Lavender", "AC78BA", 30, 9132),
    (89, "Dark Purple", "3F3691", 85, 16303),
    (71, "Magenta", "923978", 26, 12789),
    (47, "Dark Pink", "C870A0", 5, 14647),
    (104, "Bright Pink", "E4ADC8", 29, 17557),
    (175, "Warm Pink", "F6B7BF", 1146, 256),
    (220, "Coral", "FF698F", 1050, 7208),
]

# Where each part appeared in sets: Rebrickable colour id -> (sets, last year).
# Only the colours above are kept. The round plate 1 x 1 is Rebrickable's 6141.
APPEARANCES = {
    "3024": {15: (1526, 2026), 0: (1465, 2026), 71: (962, 2026), 72: (722, 2026), 19: (612, 2026), 28: (336, 2026), 70: (578, 2026), 308: (95, 2026), 92: (16, 2026), 84: (189, 2026), 78: (36, 2026), 4: (906, 2026), 320: (245, 2026), 25: (225, 2026), 484: (129, 2026), 191: (179, 2026), 1136: (7, 2026), 14: (616, 2026), 226: (82, 2026), 1062: (12, 2026), 27: (139, 2026), 158: (6, 2026), 10: (50, 2026), 2: (325, 2026), 288: (150, 2026), 378: (92, 2026), 326: (66, 2026), 1: (465, 2026), 272: (217, 2026), 73: (78, 2024), 212: (55, 2026), 322: (108, 2026), 321: (117, 2026), 379: (33, 2026), 3: (145, 2026), 323: (48, 2026), 29: (107, 2026), 5: (58, 2026), 26: (78, 2026), 1050: (44, 2026), 1146: (1, 2026), 31: (19, 2026), 30: (79, 2026), 85: (78, 2026), 1147: (3, 2026), 1089: (1, 2026)},
    "3023": {15: (2631, 2026), 0: (2934, 2026), 71: (1783, 2026), 72: (1434, 2026), 19: (1217, 2026), 28: (598, 2026), 70: (1016, 2026), 308: (172, 2026), 92: (23, 2026), 84: (308, 2026), 78: (55, 2026), 4: (1935, 2026), 320: (423, 2026), 25: (537, 2026), 484: (260, 2026), 191: (293, 2026), 1136: (46, 2026), 14: (1392, 2026), 226: (139, 2026), 1062: (58, 2026), 27: (490, 2026), 158: (20, 2026), 10: (113, 2026), 2: (707, 2026), 288: (215, 2026), 378: (183, 2026), 326: (108, 2026), 1: (1146, 2026), 272: (392, 2027), 73: (127, 2026), 212: (97, 2026), 322: (316, 2026), 321: (199, 2026), 379: (93, 2026), 3: (286, 2026), 323: (100, 2026), 29: (222, 2026), 5: (176, 2026), 26: (130, 2026), 1050: (83, 2026), 31: (89, 2026), 30: (149, 2026), 85: (205, 2026), 1147: (10, 2026), 1089: (4, 2026)},
    "3623": {15: (1114, 2026), 0: (1381, 2026), 71: (878, 2026), 72: (765, 2026), 19: (564, 2026), 28: (216, 2026), 70: (517, 2026), 308: (20, 2026), 84: (15, 2026), 78: (17, 2026), 4: (706, 2026), 320: (161, 2026), 25: (98, 2026), 484: (88, 2026), 191: (105, 2026), 1136: (8, 2026), 14: (505, 2026), 226: (35, 2026), 1062: (1, 2025), 27: (108, 2026), 158: (17, 2025), 10: (27, 2026), 2: (294, 2026), 288: (87, 2026), 378: (84, 2026), 326: (41, 2026), 1: (350, 2026), 272: (137, 2026), 73: (12, 2024), 212: (28, 2026), 322: (99, 2026), 321: (64, 2026), 379: (49, 2026), 3: (14, 2026), 323: (20, 2026), 29: (18, 2026), 5: (17, 2026), 26: (59, 2026), 31: (7, 2024), 30: (11, 2026), 85: (59, 2026), 1147: (3, 2026)},
    "3710": {15: (1880, 2026), 0: (2185, 2026), 71: (1352, 2026), 72: (1211, 2026), 19: (839, 2026), 28: (389, 2026), 70: (835, 2026), 308: (91, 2026), 92: (3, 2026), 84: (201, 2026), 78: (23, 2026), 4: (1223, 2026), 320: (267, 2026), 25: (304, 2026), 484: (163, 2026), 191: (153, 2026), 1136: (20, 2026), 14: (888, 2026), 226: (92, 2026), 1062: (38, 2026), 27: (281, 2026), 158: (9, 2026), 10: (46, 2026), 2: (421, 2026), 288: (127, 2026), 378: (113, 2026), 326: (25, 2026), 1: (777, 2026), 272: (309, 2026), 73: (86, 2024), 212: (46, 2026), 322: (210, 2026), 321: (116, 2026), 379: (64, 2026), 3: (85, 2026), 323: (50, 2026), 29: (107, 2026), 5: (73, 2026), 26: (92, 2026), 1050: (41, 2026), 30: (116, 2026), 85: (101, 2026), 1147: (1, 2026), 1089: (1, 2024)},
    "3666": {15: (1191, 2026), 0: (1600, 2026), 71: (954, 2026), 72: (858, 2026), 19: (531, 2026), 28: (256, 2026), 70: (519, 2026), 308: (42, 2026), 84: (107, 2026), 4: (754, 2026), 320: (193, 2026), 25: (167, 2026), 484: (88, 2026), 191: (113, 2026), 1136: (19, 2026), 14: (456, 2026), 226: (43, 2026), 1062: (14, 2026), 27: (161, 2026), 158: (3, 2026), 2: (226, 2026), 288: (100, 2026), 378: (63, 2026), 326: (18, 2026), 1: (449, 2026), 272: (197, 2026), 73: (48, 2025), 212: (27, 2026), 322: (145, 2026), 321: (54, 2026), 379: (3, 2005), 3: (47, 2026), 323: (37, 2026), 29: (39, 2026), 5: (44, 2026), 26: (75, 2026), 1050: (16, 2026), 31: (30, 2026), 30: (45, 2026), 85: (65, 2026), 1147: (4, 2026), 1089: (1, 2026)},
    "3460": {15: (820, 2026), 0: (1041, 2026), 71: (627, 2026), 72: (604, 2026), 19: (320, 2026), 28: (120, 2026), 70: (293, 2026), 308: (62, 2026), 84: (59, 2026), 4: (432, 2026), 320: (63, 2026), 25: (45, 2026), 484: (2, 2026), 191: (54, 2026), 1136: (17, 2026), 14: (284, 2026), 226: (27, 2026), 1062: (4, 2026), 27: (33, 2026), 2: (130, 2026), 288: (1, 2004), 378: (15, 2026), 326: (8, 2026), 1: (263, 2026), 272: (69, 2026), 212: (16, 2026), 322: (65, 2026), 321: (32, 2026), 3: (46, 2026), 323: (4, 2022), 29: (15, 2026), 5: (8, 2026), 26: (28, 2026), 1050: (8, 2024), 31: (1, 2018), 30: (18, 2020)},
    "3022": {15: (1770, 2026), 0: (2367, 2026), 71: (1388, 2026), 72: (1255, 2026), 19: (839, 2026), 28: (275, 2026), 70: (770, 2026), 308: (32, 2026), 92: (1, 2005), 84: (204, 2026), 78: (1, 2005), 4: (1475, 2026), 320: (199, 2026), 25: (369, 2026), 484: (169, 2026), 191: (201, 2026), 1136: (7, 2026), 14: (1007, 2026), 226: (49, 2026), 1062: (1, 2026), 27: (334, 2026), 158: (1, 2012), 10: (59, 2026), 2: (548, 2026), 378: (84, 2026), 326: (56, 2026), 1: (907, 2026), 272: (164, 2026), 73: (35, 2026), 212: (33, 2026), 322: (233, 2026), 321: (83, 2026), 379: (63, 2026), 3: (113, 2026), 323: (2, 2026), 29: (147, 2026), 5: (12, 2026), 26: (111, 2026), 31: (3, 2016), 30: (22, 2026), 85: (123, 2026), 1147: (2, 2026), 1089: (1, 2024)},
    "3021": {15: (1377, 2026), 0: (1917, 2026), 71: (1158, 2026), 72: (1145, 2026), 19: (641, 2026), 28: (309, 2026), 70: (621, 2026), 308: (1, 2011), 92: (1, 2005), 84: (95, 2026), 78: (21, 2026), 4: (1045, 2026), 320: (81, 2026), 25: (238, 2026), 484: (59, 2026), 191: (112, 2026), 1136: (8, 2026), 14: (687, 2026), 226: (4, 2026), 27: (128, 2026), 158: (1, 2012), 10: (2, 2026), 2: (398, 2026), 288: (103, 2026), 378: (61, 2026), 326: (1, 2026), 1: (667, 2026), 272: (202, 2026), 73: (11, 2022), 212: (26, 2026), 322: (165, 2026), 321: (91, 2026), 379: (11, 2025), 3: (106, 2026), 323: (30, 2026), 29: (69, 2026), 5: (53, 2026), 26: (7, 2026), 31: (1, 2012), 30: (36, 2026), 85: (114, 2026), 1147: (2, 2026), 1089: (1, 2026)},
    "3020": {15: (1751, 2026), 0: (2394, 2026), 71: (1469, 2026), 72: (1359, 2026), 19: (882, 2026), 28: (431, 2026), 70: (915, 2026), 308: (88, 2026), 92: (10, 2024), 84: (193, 2026), 78: (13, 2026), 4: (1422, 2026), 320: (227, 2026), 25: (346, 2026), 484: (178, 2026), 191: (161, 2026), 14: (960, 2026), 226: (70, 2026), 1062: (23, 2026), 27: (322, 2026), 158: (5, 2026), 10: (108, 2026), 2: (533, 2026), 288: (175, 2026), 378: (85, 2026), 326: (62, 2026), 1: (913, 2026), 272: (266, 2026), 73: (32, 2024), 212: (52, 2026), 322: (299, 2026), 321: (82, 2026), 379: (54, 2026), 3: (82, 2026), 323: (47, 2025), 29: (55, 2026), 5: (86, 2026), 26: (118, 2026), 1050: (46, 2026), 31: (41, 2026), 30: (112, 2026), 85: (107, 2026), 1089: (2, 2024)},
    "3070b": {15: (908, 2026), 0: (882, 2026), 71: (627, 2026), 72: (504, 2026), 19: (373, 2026), 28: (190, 2026), 70: (373, 2026), 308: (19, 2026), 92: (10, 2026), 84: (126, 2026), 78: (18, 2026), 4: (620, 2027), 320: (156, 2026), 25: (146, 2026), 484: (87, 2026), 191: (118, 2026), 1136: (15, 2026), 14: (392, 2026), 226: (63, 2026), 1062: (11, 2026), 27: (127, 2026), 158: (20, 2026), 10: (59, 2026), 2: (144, 2026), 288: (128, 2026), 378: (60, 2026), 326: (1, 2025), 1: (227, 2026), 272: (150, 2026), 73: (34, 2024), 212: (32, 2026), 322: (99, 2026), 321: (71, 2026), 379: (62, 2026), 3: (82, 2026), 323: (48, 2026), 29: (81, 2026), 5: (46, 2026), 26: (48, 2026), 1050: (36, 2026), 1146: (1, 2026), 31: (29, 2026), 30: (35, 2026), 85: (48, 2026), 1147: (3, 2026), 1089: (1, 2026)},
    "4073": {15: (1152, 2026), 0: (1487, 2026), 71: (924, 2026), 72: (696, 2026), 19: (507, 2026), 28: (61, 2026), 70: (661, 2026), 308: (67, 2026), 92: (17, 2026), 84: (103, 2026), 78: (2, 2026), 4: (896, 2026), 320: (40, 2026), 25: (334, 2026), 484: (95, 2026), 191: (47, 2026), 14: (685, 2026), 226: (29, 2026), 27: (400, 2026), 158: (52, 2026), 10: (86, 2026), 2: (228, 2026), 378: (38, 2026), 326: (31, 2026), 1: (438, 2026), 272: (33, 2026), 322: (190, 2026), 379: (9, 2026), 3: (73, 2026), 323: (13, 2026), 29: (245, 2026), 5: (47, 2026), 26: (45, 2026), 31: (2, 2026), 30: (2, 2022), 85: (193, 2026)},
}

# A part is listed in a colour when it appeared in sets of this year or later.
IN_PRODUCTION_SINCE = 2020

# Part, width, height (studs, smaller side first), base price in euro cents.
PLATES = [
    ("3024", 1, 1, 3),
    ("3023", 1, 2, 4),
    ("3623", 1, 3, 5),
    ("3710", 1, 4, 6),
    ("3666", 1, 6, 8),
    ("3460", 1, 8, 10),
    ("3022", 2, 2, 6),
    ("3021", 2, 3, 8),
    ("3020", 2, 4, 9),
]
TILE = [("3070b", 1, 1, 4)]
ROUND_PLATE = [("4073", 1, 1, 3)]

# Colour surcharge in percent, by how many parts of the colour have been in sets.
SURCHARGE = [(100000, 100), (20000, 150), (5000, 200), (0, 300)]


def surcharge(set_parts):
    return next(percent for floor, percent in SURCHARGE if set_parts >= floor)


def cost(base, set_parts):
    return (base * surcharge(set_parts) + 50) // 100


def listed(part, rebrickable_id):
    seen = APPEARANCES[part].get(rebrickable_id)
    return seen is not None and seen[1] >= IN_PRODUCTION_SINCE


def escape(text):
    return str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def dataset_text(header, colours, stones, picture="No file"):
    """The dataset XML our writer produces. `header`: (element, text) pairs
    after <dataset>, text None for an empty element; `colours`: (number,
    name, RRGGBB); `stones`: (ID, width, height, entries) with entries
    (number, name, cost) of the colours the stone comes in; `picture`: the
    file of every entry ("" for none, as beads tables have)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<dataset>"]

    def element(level, name, text):
        text = escape(text)
        lines.append("  " * level + (f"<{name}>{text}</{name}>" if text != "" else f"<{name}/>"))

    for name, text in header:
        if text is None:
            lines.append(f"  <{name}/>")
        else:
            element(1, name, text)
    lines.append(f'  <set number="{len(colours)}">')
    for number, name, hex_rgb in colours:
        lines.append(f'    <color number="{number}">')
        element(3, "name", name)
        for i, channel in enumerate(("red", "green", "blue")):
            element(3, channel, int(hex_rgb[2 * i:2 * i + 2], 16))
        lines.append("    </color>")
    lines.append("  </set>")
    lines.append("  <bricks>")
    for stone, width, height, entries in stones:
        lines.append(f'    <stone ID="{stone}">')
        for number, name, price in entries:
            lines.append(f'      <color number="{number}">')
            element(4, "name", name)
            element(4, "width", width)
            element(4, "height", height)
            element(4, "cost", price)
            element(4, "amount", 0)
            element(4, "file", picture)
            lines.append("      </color>")
        lines.append("    </stone>")
    lines.append("  </bricks>")
    lines.append("</dataset>")
    return "\n".join(lines) + "\n"


def table_text(stones):
    colours = [c for c in COLOURS if any(listed(s[0], c[3]) for s in stones)]
    header = [("unity", 100), ("library", "Lego"), ("folder", None), ("bricklink", "True"),
              ("catalogue", CATALOGUE), ("combo", "False")]
    parts = [(part, width, height,
              [(number, name, cost(base, set_parts))
               for number, name, _, rebrickable_id, set_parts in colours if listed(part, rebrickable_id)])
             for part, width, height, base in stones]
    return dataset_text(header, [(number, name, rgb) for number, name, rgb, _, _ in colours], parts)


# The Ministeck table: the five pieces in their fixed order, every piece in
# every colour. Colour names follow the brand's range of plain colours; the
# numbers are our own (1..) and the RGB values are our ESTIMATES (see
# README.md). Pieces cost 0: Ministeck is priced in sets and strips.
MINISTECK_PIECES = [("1x1", 1, 1), ("1x2", 1, 2), ("1x3", 1, 3), ("2x2", 2, 2), ("L-shape", 2, 2)]
MINISTECK_COLOURS = [
    (1, "White", "F4F4F0"),
    (2, "Light Grey", "B4B6B4"),
    (3, "Dark Grey", "5E6064"),
    (4, "Black", "1A1A1C"),
    (5, "Skin", "F2C8A2"),
    (6, "Beige", "D8C08C"),
    (7, "Light Brown", "B07A46"),
    (8, "Brown", "7A4626"),
    (9, "Dark Brown", "4A2A18"),
    (10, "Light Yellow", "F8E878"),
    (11, "Yellow", "F6C800"),
    (12, "Orange", "F07818"),
    (13, "Red", "D01C1C"),
    (14, "Dark Red", "8C1420"),
    (15, "Pink", "F090B8"),
    (16, "Purple", "70308C"),
    (17, "Light Blue", "7CB8E8"),
    (18, "Blue", "1C54B4"),
    (19, "Dark Blue", "142C64"),
    (20, "Turquoise", "1CA0A0"),
    (21, "Light Green", "90CC50"),
    (22, "Green", "248C3C"),
    (23, "Dark Green", "18482C"),
]


def ministeck_text():
    header = [("unity", 100), ("library", "Ministeck"), ("folder", None), ("bricklink", "False")]
    entries = [(number, name, 0) for number, name, _ in MINISTECK_COLOURS]
    pieces = [(piece, width, height, entries) for piece, width, height in MINISTECK_PIECES]
    return dataset_text(header, MINISTECK_COLOURS, pieces)


# The beads tables: per brand the colours of its palette in ../palettes, as
# the program builds a beads table from a palette ("Update colour set"):
# colour i numbered i from 0 and named code + " - " + name, one 1 x 1 bead in
# every colour at cost round(2.2551) = 2 in 1/1000 of the currency, no picture
# files.
BEAD_BRANDS = ["Artkal", "Hama", "Perler", "Nabbi"]
BEAD_COST = round(2.2551)
BEAD_UNITY = 1000


def read_bead_palette(path):
    """(code, name, RRGGBB) of every colour line of a bead palette: two
    header lines, then fields 0 (unused), name, red, green, blue, code."""
    colours = []
    for line in path.read_text(encoding="utf-8").splitlines()[2:]:
        if not line.strip():
            continue
        _, name, red, green, blue, code = (field.strip() for field in line.split(",")[:6])
        colours.append((code, name, f"{int(red):02X}{int(green):02X}{int(blue):02X}"))
    return colours


def beads_text(palette):
    colours = [(i, name if code == name else f"{code} - {name}", rgb)
               for i, (code, name, rgb) in enumerate(palette)]
    header = [("unity", BEAD_UNITY), ("library", "Beads"), ("folder", None), ("bricklink", "False"),
              ("catalogue", CATALOGUE), ("combo", "False")]
    bead = ("1 x 1", 1, 1, [(number, name, BEAD_COST) for number, name, _ in colours])
    return dataset_text(header, colours, [bead], picture="")


TABLES = {
    "LEGO plates.xml": PLATES,
    "LEGO tiles 1x1.xml": TILE,
    "LEGO round plates 1x1.xml": ROUND_PLATE,
}


def write_or_check(folder, texts, generator, check):
    """Writes each file of `texts` (name -> text) into `folder`, or with
    `check` reports the ones that differ; 1 when any differs."""
    stale = []
    for file_name, text in texts.items():
        path = folder / file_name
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(file_name)
        else:
            path.write_text(text, encoding="utf-8")
    for file_name in stale:
        print(f"{file_name} differs from what {generator} writes", file=sys.stderr)
    return 1 if stale else 0


def main():
    folder = pathlib.Path(__file__).resolve().parent
    texts = {file_name: table_text(stones) for file_name, stones in TABLES.items()}
    texts["Ministeck.xml"] = ministeck_text()
    palettes = folder.parent / "palettes"
    for brand in BEAD_BRANDS:
        texts[f"Beads {brand}.xml"] = beads_text(read_bead_palette(palettes / f"{brand}.dat"))
    return write_or_check(folder, texts, "make_tables.py", sys.argv[1:] == ["--check"])


if __name__ == "__main__":
    sys.exit(main())
