#!/usr/bin/env python3
"""Draws the view tools' cursors (32x32 RGBA PNG, black outline on white).

Run from this folder; the PNGs are committed with this script."""
import math
import struct
import zlib

N = 32


def png(name, pixels):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)
    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def outlined(inside):
    """White where inside(x, y), a black border one pixel around it."""
    fill = [[inside(x, y) for x in range(N)] for y in range(N)]
    out = [[(0, 0, 0, 0)] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            if fill[y][x]:
                out[y][x] = (255, 255, 255, 255)
            elif any(0 <= x + dx < N and 0 <= y + dy < N and fill[y + dy][x + dx]
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                out[y][x] = (0, 0, 0, 255)
    return out


def hand(open_):
    def inside(x, y):
        if 9 <= x <= 22 and 14 <= y <= 26:  # palm
            return True
        top = 4 if open_ else 10
        for fx in (9, 13, 17, 21):  # fingers
            if fx <= x <= fx + 2 and top + (1 if fx in (9, 21) else 0) <= y <= 15:
                return True
        if open_:  # thumb spread out
            return 4 <= x <= 9 and 15 <= y <= 20 and (x - 4) >= (y - 15) - 3
        return 6 <= x <= 9 and 16 <= y <= 21
    return outlined(inside)


def magnifier(sign):
    cx = cy = 6.5

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if d <= 5.5:
            return True
        # handle from the lens to the lower right
        t = ((x - cx) + (y - cy)) / 2
        off = abs((x - cx) - (y - cy)) / math.sqrt(2)
        return 4.5 <= t <= 14 and off <= 1.5
    img = outlined(inside)
    black = (0, 0, 0, 255)
    if sign in "+-":
        for i in range(4, 10):
            img[6][i] = black
    if sign == "+":
        for i in range(4, 10):
            img[i][6] = black
    return img


png("HandOpen.png", hand(True))
png("HandClose.png", hand(False))
png("ZoomIn.png", magnifier("+"))
png("ZoomOut.png", magnifier("-"))
png("ZoomNone.png", magnifier(" "))
