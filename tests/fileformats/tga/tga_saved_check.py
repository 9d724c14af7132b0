#!/usr/bin/python3
"""Reads the TGA files our writer saved with Pillow and checks each against
the picture it was saved from.

<directory>/cases.jsonl has one line per file: name, width, height, packed
(16-bit colour: five bits a component) and alpha (the file should carry
the plane's alpha). <name>.tga is the file and <name>.rgba the plane as
8-bit red, green, blue, alpha, top row first (grey spread to three).

Prints one line per disagreement and exits 1 when there is any.

Usage: tga_saved_check.py <directory>"""

import json
import os
import sys

import numpy as np
from PIL import Image


def widened(v):
    """A sample cut to five bits and widened back over the full range."""
    return (v >> 3) * 255.0 / 31.0


def check(d, c):
    w, h = c["width"], c["height"]
    src = np.fromfile(os.path.join(d, c["name"] + ".rgba"), np.uint8).reshape(h, w, 4).astype(float)
    try:
        with Image.open(os.path.join(d, c["name"] + ".tga")) as im:
            im.load()
            got = np.asarray(im.convert("RGBA")).astype(float)
    except Exception as e:  # noqa: BLE001 - a refusal is a failure
        return f"Pillow refuses it: {e}"
    if got.shape != src.shape:
        return f"Pillow size {got.shape[1]}x{got.shape[0]}"
    want = src.copy()
    tol = 0.0
    if c["packed"]:
        want[..., :3] = widened(src[..., :3].astype(int))
        tol = 1.0  # widening by bit copy or by rounding
    if not c["alpha"]:
        want[..., 3] = 255
    diff = np.abs(got - want)
    if diff.max() > tol:
        y, x, s = np.unravel_index(int(np.argmax(diff)), diff.shape)
        return f"pixel ({x},{y}) sample {s}: Pillow {got[y, x, s]:g}, saved {want[y, x, s]:g}"
    return ""


def main(d):
    bad = []
    with open(os.path.join(d, "cases.jsonl")) as f:
        for line in f:
            if line.strip():
                c = json.loads(line)
                why = check(d, c)
                if why:
                    bad.append(f"{c['name']} {c.get('recipe', '')}: {why}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
