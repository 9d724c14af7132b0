#!/usr/bin/env python3
"""Draws the view tools' cursors (32x32 RGBA PNG, black outline on white).

Run from this folder; the PNGs are committed with this script."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from rgba_png import write_png  # noqa: E402

N = 32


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


write_png("HandOpen.png", hand(True))
write_png("HandClose.png", hand(False))
write_png("ZoomIn.png", magnifier("+"))
write_png("ZoomOut.png", magnifier("-"))
write_png("ZoomNone.png", magnifier(" "))
