#!/usr/bin/env python3
"""Draws the Windows program's icon and writes it as an .ico file: an orifice plate seen along
the pipe, a steel disc with its bore and its handle tab, the liquid blue through the bore.
Drawn here (no image library): each pixel sampled 4 x 4 times for smooth edges, the small
sizes as 32-bit bitmaps, 256 x 256 as PNG, as Windows Vista and later read them.

Usage: make_icon.py OUT.ico
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
SAMPLES = 4

STEEL = (150, 158, 168)
STEEL_DARK = (88, 96, 108)
LIQUID = (40, 110, 200)


def colour_at(x, y):
    """The colour (r, g, b, a) of the point (x, y) of the unit square, (0.5, 0.5) its centre."""
    cx, cy = 0.5, 0.56
    r = math.hypot(x - cx, y - cy)
    # The handle tab above the disc, with the plate's data stamped on it (a darker slot).
    if abs(x - cx) < 0.09 and 0.02 < y < cy - 0.38:
        if abs(x - cx) < 0.035 and 0.05 < y < 0.13:
            return STEEL_DARK + (255,)
        return STEEL + (255,)
    if r < 0.17:
        return LIQUID + (255,)        # the bore
    if r < 0.20:
        return STEEL_DARK + (255,)    # its sharp edge
    if r < 0.40:
        return STEEL + (255,)         # the plate
    if r < 0.44:
        return STEEL_DARK + (255,)    # its rim
    return (0, 0, 0, 0)


def pixels(size):
    """Rows top first, each pixel (r, g, b, a), alpha-weighted over its samples."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                           (py + (sy + 0.5) / SAMPLES) / size)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            n = SAMPLES * SAMPLES
            alpha = total[3] / n
            if total[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def bitmap(size):
    """The icon image as a DIB: header, BGRA rows bottom first, and an AND mask."""
    rows = pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def png(size):
    rows = pixels(size)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon():
    images = [png(s) if s >= 256 else bitmap(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon())
