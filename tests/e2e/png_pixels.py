#!/usr/bin/env python3
"""Prints the colour of pixels of a PNG (8-bit RGB or RGBA, or an indexed one of
1, 2, 4 or 8 bits), one "X,Y R G B" per line.
Usage: png_pixels.py FILE X,Y [X,Y ...] -- enough of PNG for the program's own screenshots."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, palette = 8, b"", 0, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0 and (colour == 3 or (depth == 8 and colour in (2, 6))), "unsupported PNG"
            channels = {2: 3, 6: 4, 3: 1}[colour]
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if palette:  # packed colour numbers: filters work on whole bytes
        stride = (width * depth + 7) // 8
        channels = 1
    else:
        stride = width * channels
    raw, rows, prior = zlib.decompress(idat), [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prior[i], prior[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prior = line
        if palette:
            per_byte = 8 // depth
            line = bytearray(b for x in range(width) for b in palette[
                (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)])
            rows.append(line)
        else:
            rows.append(line)
    return width, height, 3 if palette else channels, rows


width, height, channels, rows = read_png(sys.argv[1])
for spec in sys.argv[2:]:
    x, y = map(int, spec.split(","))
    r, g, b = rows[y][x * channels:x * channels + 3]
    print(f"{x},{y} {r} {g} {b}")
