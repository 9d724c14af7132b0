#!/usr/bin/python3
"""CIELab TIFF files of other writers, and ours through other readers.

make <dir>: writes <dir>/tifffile8.tif and tifffile16.tif (tifffile,
photometric CIELab, interleaved; tifffile16p.tif the 16-bit one in separate
planes) holding the Lab values of lab.txt in the directory (one "L a b" line
a pixel, one row), stored by the TIFF rule: 8 bits L * 255 / 100 and a, b as
signed bytes; 16 bits L * 65535 / 100 and a, b * 256 as signed 16-bit
values. Then ImageMagick's own 16-bit and float Lab TIFFs of the sRGB
colours of rgb.txt (one "R G B" line a pixel), magick16.tif and
magickf.tif, and the Lab values ImageMagick reads from each, one "L a b"
line a pixel, into magick16.txt and magickf.txt.
(ImageMagick's 8-bit Lab is off by one unit for negative a and b, itself
writing neutral grey as -2 and reading that as -1: no reference.)

check <dir>: for every <name>.tif of ours listed in saved.txt ("name bits"
a line) beside <name>.txt (its intended "L a b" lines), tifffile's stored
samples decoded by the TIFF rule (bits 32: the Lab ImageMagick reads, as
there is no float rule of the format's own), and ImageMagick's 8-bit sRGB
of it, as one line a pixel "L a b R G B" into <name>.peer."""

import os
import re
import subprocess
import sys

import numpy as np
import tifffile

CONVERT = "/usr/bin/convert"


def lines(path):
    return lines_of(open(path).read())


def lines_of(text):
    return [[float(x) for x in line.split()] for line in text.splitlines() if line.strip()]


def make(folder):
    lab = np.array(lines(os.path.join(folder, "lab.txt")))
    n = len(lab)
    for bits in (8, 16):
        if bits == 8:
            stored = np.stack([np.round(lab[:, 0] * 255 / 100), np.round(lab[:, 1]), np.round(lab[:, 2])], axis=1)
            data = stored.astype(np.int16).astype(np.uint8)
        else:
            stored = np.stack([np.round(lab[:, 0] * 65535 / 100), np.round(lab[:, 1] * 256),
                               np.round(lab[:, 2] * 256)], axis=1)
            data = np.clip(stored, -32768, 65535).astype(np.int32).astype(np.uint16)
        data = data.reshape(1, n, 3)
        tifffile.imwrite(os.path.join(folder, "tifffile%d.tif" % bits), data, photometric="cielab")
        if bits == 16:
            tifffile.imwrite(os.path.join(folder, "tifffile16p.tif"), np.ascontiguousarray(data.transpose(2, 0, 1)),
                             photometric="cielab", planarconfig="separate")
    rgb = np.array(lines(os.path.join(folder, "rgb.txt"))).astype(np.uint8).reshape(1, -1, 3)
    source = os.path.join(folder, "rgb.ppm")
    with open(source, "wb") as f:
        f.write(b"P6\n%d 1\n255\n" % rgb.shape[1] + rgb.tobytes())
    for name, depth in (("magick16", ["-depth", "16"]), ("magickf", ["-depth", "32", "-define",
                                                                    "quantum:format=floating-point"])):
        target = os.path.join(folder, name)
        # The float write ends in an error about the predictor tag it leaves
        # out, after writing the whole file.
        subprocess.run([CONVERT, source, "-colorspace", "Lab"] + depth + [target + ".tif"], check=name == "magick16",
                       capture_output=True)
        with open(target + ".txt", "w") as f:
            f.write(magick_lab(target + ".tif"))


def magick_lab(path):
    """The Lab ImageMagick reads from a file, one "L a b" line a pixel."""
    text = subprocess.run([CONVERT, path, "txt:-"], check=True, capture_output=True).stdout.decode()
    return "".join(" ".join(m.group(1).split(",")) + "\n" for m in re.finditer(r"cielab\(([^)]*)\)", text))


def check(folder):
    saved = [line.split() for line in open(os.path.join(folder, "saved.txt")) if line.strip()]
    decoded = {}
    for name, bits in saved:
        if bits == "32":
            decoded[name] = np.array(lines_of(magick_lab(os.path.join(folder, name + ".tif"))))
            continue
        a = tifffile.imread(os.path.join(folder, name + ".tif")).reshape(-1, 3).astype(np.int64)
        if bits == "8":
            decoded[name] = np.stack([a[:, 0] * 100 / 255, (a[:, 1] ^ 128) - 128, (a[:, 2] ^ 128) - 128], axis=1)
        else:
            decoded[name] = np.stack([a[:, 0] * 100 / 65535, ((a[:, 1] ^ 32768) - 32768) / 256,
                                      ((a[:, 2] ^ 32768) - 32768) / 256], axis=1)
    args = [CONVERT]
    for name, _ in saved:
        args += [os.path.join(folder, name + ".tif"), "-colorspace", "sRGB", "-depth", "8",
                 "-write", "rgb:" + os.path.join(folder, name + ".rgb"), "+delete"]
    subprocess.run(args + ["xc:none", "null:"], check=True)
    for name, _ in saved:
        rgb = np.fromfile(os.path.join(folder, name + ".rgb"), np.uint8).reshape(-1, 3)
        with open(os.path.join(folder, name + ".peer"), "w") as f:
            for lab, p in zip(decoded[name], rgb):
                f.write("%.6f %.6f %.6f %d %d %d\n" % (tuple(lab) + tuple(p)))


{"make": make, "check": check}[sys.argv[1]](sys.argv[2])
