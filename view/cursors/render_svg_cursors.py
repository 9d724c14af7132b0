#!/usr/bin/env python3
"""Renders the SVG cursor masters in this folder into 32x32 RGBA PNGs beside
them (EyeDropAdd_32x32.svg -> EyeDropAdd_32x32.png). Pure Python; the masters
use only what it draws: <line> with round caps and filled <circle>, painted
in document order with anti-aliased edges. Run it again after a change."""
import glob
import math
import os
import xml.etree.ElementTree as ET
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from rgba_png import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NS = "{http://www.w3.org/2000/svg}"


def colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def over(dst, rgb, alpha):
    da = dst[3] / 255.0
    oa = alpha + da * (1 - alpha)
    if oa == 0:
        return (0, 0, 0, 0)
    mix = [(rgb[i] * alpha + dst[i] * da * (1 - alpha)) / oa for i in range(3)]
    return tuple(int(round(v)) for v in mix) + (int(round(oa * 255)),)


def shape_distance(element, x, y):
    """Signed distance of point (x, y) outside the element's painted area."""
    tag = element.tag.replace(NS, "")
    a = element.attrib
    if tag == "line":
        d = segment_distance(x, y, float(a["x1"]), float(a["y1"]), float(a["x2"]), float(a["y2"]))
        return d - float(a["stroke-width"]) / 2, colour(a["stroke"])
    if tag == "circle":
        d = math.hypot(x - float(a["cx"]), y - float(a["cy"]))
        return d - float(a["r"]), colour(a["fill"])
    raise ValueError("unsupported element " + tag)


def render(path):
    root = ET.parse(path).getroot()
    width, height = int(root.attrib["width"]), int(root.attrib["height"])
    shapes = [e for e in root if e.tag.replace(NS, "") in ("line", "circle")]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px = (0, 0, 0, 0)
            for element in shapes:
                d, rgb = shape_distance(element, x + 0.5, y + 0.5)
                cover = max(0.0, min(1.0, 0.5 - d))
                if cover > 0:
                    px = over(px, rgb, cover)
            row.append(px)
        rows.append(row)
    write_png(path[:-4] + ".png", rows)


def main():
    for path in sorted(glob.glob(os.path.join(HERE, "*.svg"))):
        render(path)


if __name__ == "__main__":
    main()
