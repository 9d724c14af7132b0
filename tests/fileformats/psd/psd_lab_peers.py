#!/usr/bin/python3
"""Our Lab PSD files through other readers. For every <name>.psd given,
writes <name>.peer, one line a pixel of the single-row image:
"L a b" of the merged image and "L a b" of the first layer, psd-tools'
stored samples decoded by the format's rule (8 bits: L * 100 / 255,
a - 128; 16 bits: L * 100 / 65535, a / 256 - 128), then "L a b" as
ImageMagick reads the merged image (its a is 255 * (v / top - 0.5)).
One psd-tools and one ImageMagick run over all files.
Usage: psd_lab_peers.py <file.psd>..."""

import re
import subprocess
import sys

import numpy as np
from psd_tools import PSDImage


def decode(planes, depth):
    v = np.stack(planes, axis=1).astype(np.float64)
    if depth == 8:
        return np.stack([v[:, 0] * 100 / 255, v[:, 1] - 128, v[:, 2] - 128], axis=1)
    return np.stack([v[:, 0] * 100 / 65535, v[:, 1] / 256 - 128, v[:, 2] / 256 - 128], axis=1)


def samples(data, depth):
    return np.frombuffer(data, ">u1" if depth == 8 else ">u2")


files = sys.argv[1:]
text = subprocess.run(["/usr/bin/convert"] + [f + "[0]" for f in files] + ["txt:-"], check=True,
                      capture_output=True).stdout.decode()
magick = [[float(x) for x in m.group(1).split(",")[:3]] for m in re.finditer(r"cielaba?\(([^)]*)\)", text)]
at = 0
for f in files:
    psd = PSDImage.open(f)
    depth = psd.depth
    merged = decode([samples(c, depth) for c in psd._record.image_data.get_data(psd._record.header)][:3], depth)
    layer = list(psd)[0]
    by_id = {}
    for info, data in zip(layer._record.channel_info, layer._channels):
        by_id[int(info.id)] = samples(data.get_data(layer.width, layer.height, depth, psd.version), depth)
    layered = decode([by_id[0], by_id[1], by_id[2]], depth)
    n = len(merged)
    with open(f[:-4] + ".peer", "w") as out:
        for i in range(n):
            out.write(" ".join("%.6f" % x for x in list(merged[i]) + list(layered[i]) + magick[at + i]) + "\n")
    at += n
