"""Binary PPM (P6) pictures, as pdftoppm and ImageMagick write them, for the
CLI checks: no imaging package is needed."""


def read_ppm(path):
    """The width, the height and the RGB bytes, row by row."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]
