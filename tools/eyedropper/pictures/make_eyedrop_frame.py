#!/usr/bin/env python3
"""Draws EyeDrop_frame.png, the frame around the eyedropper's colour ring:
a 127 x 127 RGBA picture centred on the pointer with thin dark outlines at
radius 34, 48 and 60 (the ring's inner edge, the border between the inner
and outer rings, the outer edge) over a light halo, so the ring reads on
any image. Pure Python with anti-aliased edges. Run it again after a change."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from rgba_png import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 127
CENTRE = (SIZE - 1) / 2.0
# (radius, half width, colour) painted in this order.
STROKES = [
    (60.0, 1.5, (255, 255, 255, 160)),
    (34.0, 1.5, (255, 255, 255, 160)),
    (60.0, 0.6, (40, 40, 40, 255)),
    (48.0, 0.5, (40, 40, 40, 200)),
    (34.0, 0.6, (40, 40, 40, 255)),
]


def over(dst, src, cover):
    a = src[3] / 255.0 * cover
    da = dst[3] / 255.0
    oa = a + da * (1 - a)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = [(src[i] * a + dst[i] * da * (1 - a)) / oa for i in range(3)]
    return tuple(int(round(v)) for v in rgb) + (int(round(oa * 255)),)


def main():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px = (0, 0, 0, 0)
            r = math.hypot(x - CENTRE, y - CENTRE)
            for radius, half, colour in STROKES:
                cover = max(0.0, min(1.0, half + 0.5 - abs(r - radius)))
                if cover > 0:
                    px = over(px, colour, cover)
            row.append(px)
        rows.append(row)
    write_png(os.path.join(HERE, "EyeDrop_frame.png"), rows)


if __name__ == "__main__":
    main()
