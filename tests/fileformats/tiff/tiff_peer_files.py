#!/usr/bin/python3
"""TIFF files of other programs for the readers' tests, each beside the
values the reader should give: <case>.tif and <case>.raw (little-endian
16-bit values of the plane's colour channels, then alpha when the file has
one, pixel after pixel). Expected values come from tifffile's decode (8 and
16 bits) or ImageMagick's (packed depths, palette, CMYK).
Usage: tiff_peer_files.py <directory>"""

import os
import subprocess
import sys

import numpy as np
import tifffile

out = sys.argv[1]
rng = np.random.default_rng(7)
H, W = 6, 8


def path(name, ext):
    return os.path.join(out, name + "." + ext)


def expect(name, values):
    np.asarray(values, dtype="<u2").tofile(path(name, "raw"))


def with_tifffile(name, data, expected=None, **kw):
    tifffile.imwrite(path(name, "tif"), data, rowsperstrip=2, **kw)
    decoded = tifffile.imread(path(name, "tif"))
    expect(name, decoded if expected is None else expected(decoded))


def magick(name, args, decode_depth, channels):
    subprocess.run(["convert", "-size", "%dx%d" % (W, H), "gradient:#208040-#f0c010"] + args +
                   ["-compress", "none", path(name, "tif")], check=True)
    raw = subprocess.run(["convert", path(name, "tif"), "-depth", str(decode_depth), "-endian", "LSB",
                          channels + ":-"], check=True, capture_output=True).stdout
    expect(name, np.frombuffer(raw, dtype="<u2" if decode_depth == 16 else "u1"))


with_tifffile("tf_rgb8", rng.integers(0, 256, (H, W, 3), dtype=np.uint8), photometric="rgb")
with_tifffile("tf_rgb16_mm", rng.integers(0, 65536, (H, W, 3), dtype=np.uint16), photometric="rgb",
              byteorder=">")
with_tifffile("tf_gray16", rng.integers(0, 65536, (H, W), dtype=np.uint16), photometric="minisblack")
with_tifffile("tf_rgba16", rng.integers(0, 65536, (H, W, 4), dtype=np.uint16), photometric="rgb",
              extrasamples=["unassalpha"])
cmap = rng.integers(0, 65536, (3, 256), dtype=np.uint16)
with_tifffile("tf_palette8", rng.integers(0, 256, (H, W), dtype=np.uint8), photometric="palette",
              colormap=cmap, expected=lambda idx: np.moveaxis(cmap[:, idx] >> 8, 0, -1))


def straight(d):
    # Associated alpha comes back as straight colour: round(c * 255 / a), capped.
    c = d[..., :3].astype(np.int64)
    a = d[..., 3:].astype(np.int64)
    s = np.where(a == 0, 0, np.minimum(255, (2 * c * 255 + a) // np.maximum(2 * a, 1)))
    return np.concatenate([s, a], axis=-1)


premultiplied = rng.integers(0, 256, (H, W, 4), dtype=np.uint8)
premultiplied[..., :3] = (premultiplied[..., :3].astype(np.int32) * premultiplied[..., 3:] // 255).astype(np.uint8)
with_tifffile("tf_rgba8_associated", premultiplied, photometric="rgb", extrasamples=["assocalpha"],
              expected=straight)
lab = rng.integers(0, 256, (H, W, 3), dtype=np.uint8)
with_tifffile("tf_lab8", lab, photometric="cielab",
              expected=lambda d: np.concatenate([d[..., :1], (d[..., 1:].astype(np.int32) + 128) % 256], -1))

for bits in range(1, 17):
    magick("im_gray%d" % bits, ["-colorspace", "Gray", "-depth", str(bits)], 8 if bits <= 8 else 16, "gray")
magick("im_rgb16_msb", ["-depth", "16", "-define", "tiff:endian=msb"], 16, "rgb")
magick("im_rgb10", ["-depth", "10"], 16, "rgb")
magick("im_cmyk8", ["-colorspace", "CMYK", "-depth", "8"], 8, "cmyk")
magick("im_palette", ["-type", "Palette", "-depth", "8"], 8, "rgb")
magick("im_rgb8", ["-depth", "8"], 8, "rgb")
# The same image through tiffcp: LZW with differencing in strips of two rows,
# and back to plain strips of another writer.
subprocess.run(["tiffcp", "-c", "lzw:2", "-r", "2", path("im_rgb8", "tif"), path("tiffcp_lzw_predictor", "tif")],
               check=True)
subprocess.run(["tiffcp", "-c", "none", path("tiffcp_lzw_predictor", "tif"), path("tiffcp_none", "tif")],
               check=True)
for name in ("tiffcp_lzw_predictor", "tiffcp_none"):
    expect(name, np.fromfile(path("im_rgb8", "raw"), dtype="<u2"))
