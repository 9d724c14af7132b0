#!/usr/bin/env python3
"""Draws move_select_16x16.png, the cursor shown over a selection that can
be dragged: an arrow (hot spot (1, 1)) with a small four-way move sign at
its lower right, white with a black outline on a transparent ground.

Run from this folder; the PNG is committed with this script."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from rgba_png import write_png  # noqa: E402

N = 16


def arrow(x, y):
    # A left-aligned arrow head from (1, 1) down to row 9, and its stem.
    if 1 <= y <= 9 and 1 <= x <= y and x <= 1 + (y - 1) * 0.75:
        return True
    return 3 <= x <= 4 and 9 <= y <= 11


def move_sign(x, y):
    cx, cy = 11, 11
    dx, dy = x - cx, y - cy
    if abs(dx) <= 3 and dy == 0 or abs(dy) <= 3 and dx == 0:
        return True
    # arrow tips one pixel wide on each end
    return (abs(dx) == 3 and abs(dy) == 1) or (abs(dy) == 3 and abs(dx) == 1)


def main():
    fill = [[arrow(x, y) or move_sign(x, y) for x in range(N)] for y in range(N)]
    out = [[(0, 0, 0, 0)] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            if fill[y][x]:
                out[y][x] = (255, 255, 255, 255)
            elif any(0 <= x + dx < N and 0 <= y + dy < N and fill[y + dy][x + dx]
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                out[y][x] = (0, 0, 0, 255)
    write_png("move_select_16x16.png", out)


if __name__ == "__main__":
    main()
