#!/usr/bin/env python3
"""Draws the raster cursors: the dialogs' eyedropper beside this script and the
curves box's pen in ../widgets/pictures. Pure Python: run it again after a change."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(dist):
    """Anti-aliased coverage of a pixel whose centre lies dist outside a shape."""
    return max(0.0, min(1.0, 0.5 - dist))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa == 0:
        return (0, 0, 0, 0)
    mix = [(src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)]
    return tuple(int(round(v)) for v in mix) + (int(round(oa * 255)),)


def eyedropper_cursor():
    """32 × 32, the tip at (2, 15): a dark pipette with a white rim."""
    n = 32
    tip = (2.5, 15.5)
    end = (13.5, 4.5)
    bulb = (15.5, 2.5)
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            p = (x + 0.5, y + 0.5)
            body = segment_distance(p[0], p[1], tip[0], tip[1], end[0], end[1])
            bulb_d = math.hypot(p[0] - bulb[0], p[1] - bulb[1])
            inner = min(body - 1.2, bulb_d - 2.3)
            outer = min(body - 2.4, bulb_d - 3.5)
            px = (0, 0, 0, 0)
            px = over(px, (255, 255, 255, int(255 * coverage(outer))))
            px = over(px, (20, 20, 20, int(255 * coverage(inner))))
            row.append(px)
        rows.append(row)
    return rows


def pen_cursor():
    """20 × 20, the nib's point at (2, 19): a dark pen with a white rim, slanted
    up to the right, a white band between nib and barrel."""
    n = 20
    tip = (2.5, 19.5)
    length = 22.0
    ux, uy = math.sqrt(0.5), -math.sqrt(0.5)
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            dx, dy = x + 0.5 - tip[0], y + 0.5 - tip[1]
            along = dx * ux + dy * uy
            across = abs(dx * uy - dy * ux)
            # The nib widens from its point to the barrel's half width.
            half = min(2.6, 0.4 + along * 0.45)
            shape = max(across - half, -along, along - length)
            band = abs(along - 6.5) - 0.6
            px = (0, 0, 0, 0)
            px = over(px, (255, 255, 255, int(255 * coverage(shape - 1.2))))
            ink = coverage(max(shape, -band))
            px = over(px, (20, 20, 20, int(255 * ink)))
            row.append(px)
        rows.append(row)
    return rows


def main():
    write_png(os.path.join(HERE, "cursors", "EyeDrop_32x32.png"), 32, 32, eyedropper_cursor())
    write_png(os.path.join(HERE, "..", "widgets", "pictures", "pen_cursor.png"), 20, 20, pen_cursor())


if __name__ == "__main__":
    main()
