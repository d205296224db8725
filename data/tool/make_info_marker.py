#!/usr/bin/env python3
"""Writes SysFile/HelpSM/info.bmp, the mark of the link cells of the norm information viewer:
a 16 x 16 blue "i" in a circle, drawn from the pattern below (one character a pixel:
"#" blue, "o" white, "." the grid's background). Run from the data folder."""
import struct

PATTERN = """
.....######.....
...##########...
..############..
.######oo######.
.######oo######.
################
######ooo#######
#######oo#######
#######oo#######
#######oo#######
#######oo#######
.#####oooo#####.
.##############.
..############..
...##########...
.....######.....
"""
COLOURS = {"#": (0, 0, 192), "o": (255, 255, 255), ".": (239, 242, 245)}

rows = [line for line in PATTERN.strip().splitlines()]
width, height = len(rows[0]), len(rows)
pixels = bytearray()
for line in reversed(rows):  # bottom-up, as BMP stores them
    for ch in line:
        r, g, b = COLOURS[ch]
        pixels += bytes((b, g, r))
    pixels += b"\0" * ((4 - (width * 3) % 4) % 4)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open("SysFile/HelpSM/info.bmp", "wb") as out:
    out.write(header + info + pixels)
