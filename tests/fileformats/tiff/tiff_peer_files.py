#!/usr/bin/python3
"""TIFF files of other programs for the readers' tests, each beside the
values the reader should give: <case>.tif and <case>.raw (little-endian
16-bit values of the plane's colour channels, then alpha when the file has
one, pixel after pixel). Expected values come from tifffile's decode (8 and
16 bits), ImageMagick's (packed depths, palette, CMYK, orientation) or
vips' (its own files).
Usage: tiff_peer_files.py <directory>"""

import os
import subprocess
import sys
import zlib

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

# Orientation 2 to 8 on pixels that differ every way, against ImageMagick's
# upright decode; MinIsWhite from tifffile (values inverted) and from vips at
# 4 bits (against vips' own decode).
noise = rng.integers(0, 256, (H, W, 3), dtype=np.uint8)
for o in range(2, 9):
    name = "tf_rgb8_orient%d" % o
    tifffile.imwrite(path(name, "tif"), noise, photometric="rgb", extratags=[(274, "H", 1, o, False)])
    raw = subprocess.run(["convert", path(name, "tif"), "-auto-orient", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    expect(name, np.frombuffer(raw, dtype="u1"))
with_tifffile("tf_gray8_miniswhite", rng.integers(0, 256, (H, W), dtype=np.uint8), photometric="miniswhite",
              expected=lambda d: 255 - d.astype(np.int32))
with_tifffile("tf_gray16_miniswhite", rng.integers(0, 65536, (H, W), dtype=np.uint16), photometric="miniswhite",
              expected=lambda d: 65535 - d.astype(np.int32))
with_tifffile("tf_gray8_source", rng.integers(0, 256, (H, W), dtype=np.uint8), photometric="minisblack")
subprocess.run(["vips", "tiffsave", path("tf_gray8_source", "tif"), path("vips_gray4_miniswhite", "tif"), "--bitdepth",
                "4", "--miniswhite"], check=True)
subprocess.run(["vips", "rawsave", path("vips_gray4_miniswhite", "tif"), path("vips_gray4_miniswhite", "vips")],
               check=True)
expect("vips_gray4_miniswhite", np.fromfile(path("vips_gray4_miniswhite", "vips"), dtype="u1"))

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

# Float planes: <case>.tif beside <case>.f32, little-endian 32-bit floats of
# the colour channels (and alpha when the file has one), from tifffile's
# decode brought into [0, 1] as the readers do (NaN 0, integers divided).
TH, TW = 35, 40


def unit(decoded):
    d = np.asarray(decoded)
    if d.dtype.kind == "f":
        v = np.nan_to_num(d.astype(np.float64), nan=0.0, posinf=1.0, neginf=0.0)
        return np.clip(v, 0.0, 1.0).astype(np.float32)
    if d.dtype.kind == "i":
        # Two's complement: v + 2^(N-1), then as the unsigned values.
        half = 2 ** (8 * d.dtype.itemsize - 1)
        return unit((d.astype(object) + half).astype("u%d" % d.dtype.itemsize))
    if d.dtype.itemsize == 8:
        return (d.view(np.uint64).astype(np.float64) * 2.0 ** -64).astype(np.float32)
    if d.dtype.itemsize == 4:
        return (d.view(np.uint32).astype(np.float64) / 4294967295.0).astype(np.float32)
    if d.dtype.itemsize == 2:
        return d.view(np.uint16)
    return d.view(np.uint8)


def expect_floats(name, values):
    np.asarray(values, dtype="<f4").tofile(path(name, "f32"))


def float_values(shape, dtype):
    v = rng.uniform(-0.25, 1.25, shape)
    v.flat[::23] = np.nan
    v.flat[5::31] = np.inf
    return v.astype(dtype)


def decoded_as_plane(name):
    # The page's own decode (samples first with separate planes), pixel after pixel.
    with tifffile.TiffFile(path(name, "tif")) as t:
        page = t.pages[0]
        d = page.asarray()
        if page.planarconfig == 2 and d.ndim == 3:
            d = np.moveaxis(d, 0, -1)
    return d


def tf_float(name, data, **kw):
    tifffile.imwrite(path(name, "tif"), data, **kw)
    expect_floats(name, unit(decoded_as_plane(name)))


tf_float("tf_f16_rgb", float_values((TH, TW, 3), np.float16), photometric="rgb", rowsperstrip=4)
tf_float("tf_f32_gray_mm", float_values((TH, TW), np.float32), photometric="minisblack", byteorder=">")
tf_float("tf_f64_gray", float_values((TH, TW), np.float64), photometric="minisblack", rowsperstrip=3)
tf_float("tf_f32_rgba_tiles", float_values((TH, TW, 4), np.float32), photometric="rgb", tile=(16, 16),
         extrasamples=["unassalpha"])
tf_float("tf_f32_rgb_planar_tiles", float_values((3, TH, TW), np.float32), photometric="rgb", tile=(16, 32),
         planarconfig="separate", byteorder=">")
tf_float("tf_f16_gray_planar_alpha", float_values((2, TH, TW), np.float16), photometric="minisblack",
         planarconfig="separate", extrasamples=["unassalpha"], rowsperstrip=5)
tf_float("tf_u32_rgb", rng.integers(0, 2 ** 32, (TH, TW, 3), dtype=np.uint32), photometric="rgb", rowsperstrip=7)
tf_float("tf_u64_gray_tiles_mm", rng.integers(0, 2 ** 63, (TH, TW), dtype=np.uint64) * 2 + 1,
         photometric="minisblack", tile=(32, 16), byteorder=">")
tf_float("tf_u32_planar", rng.integers(0, 2 ** 32, (3, TH, TW), dtype=np.uint32), photometric="rgb",
         planarconfig="separate")
# Integer layouts of 8 and 16 bits beside their 16-bit expectations.
for name, data, kw in [
    ("tf_rgb8_tiles", rng.integers(0, 256, (TH, TW, 3), dtype=np.uint8), dict(photometric="rgb", tile=(16, 16))),
    ("tf_rgba16_planar_tiles_mm", rng.integers(0, 65536, (4, TH, TW), dtype=np.uint16),
     dict(photometric="rgb", tile=(32, 32), planarconfig="separate", extrasamples=["unassalpha"], byteorder=">")),
    ("tf_rgb8_planar_strips", rng.integers(0, 256, (3, TH, TW), dtype=np.uint8),
     dict(photometric="rgb", planarconfig="separate", rowsperstrip=4)),
]:
    tifffile.imwrite(path(name, "tif"), data, **kw)
    expect(name, decoded_as_plane(name))
# Two's-complement samples keep their order: v + 2^(N-1) (and MinIsWhite
# inverts that), against tifffile's signed decode. ImageMagick agrees on
# 16-bit strips; it leaves 8-bit samples unsigned, and offsets only some of
# tiles, separate planes and big-endian files with differencing.
def signed_range(shape, dtype):
    info = np.iinfo(dtype)
    return rng.integers(info.min, info.max + 1, shape, dtype=dtype)


for name, data, kw, im in [
    ("tf_s8_gray", signed_range((TH, TW), np.int8), dict(photometric="minisblack", rowsperstrip=4), None),
    ("tf_s8_rgb_p2", signed_range((TH, TW, 3), np.int8),
     dict(photometric="rgb", compression="zlib", predictor=True, rowsperstrip=3), None),
    ("tf_s8_rgb_planar_p2", signed_range((3, TH, TW), np.int8),
     dict(photometric="rgb", planarconfig="separate", compression="zlib", predictor=True, rowsperstrip=5), None),
    ("tf_s16_gray", signed_range((TH, TW), np.int16), dict(photometric="minisblack", rowsperstrip=4), "gray"),
    ("tf_s16_rgb_p2_mm", signed_range((TH, TW, 3), np.int16),
     dict(photometric="rgb", compression="zlib", predictor=True, byteorder=">", rowsperstrip=6), None),
    ("tf_s16_rgb_tiles", signed_range((TH, TW, 3), np.int16), dict(photometric="rgb", tile=(16, 16)), None),
    ("tf_s16_rgba_p2_tiles", signed_range((TH, TW, 4), np.int16),
     dict(photometric="rgb", tile=(16, 32), compression="zlib", predictor=True, extrasamples=["unassalpha"]), None),
    ("tf_s16_rgba_planar_tiles_mm", signed_range((4, TH, TW), np.int16),
     dict(photometric="rgb", tile=(32, 16), planarconfig="separate", extrasamples=["unassalpha"], byteorder=">"),
     None),
]:
    tifffile.imwrite(path(name, "tif"), data, **kw)
    decoded = decoded_as_plane(name)
    assert decoded.dtype == data.dtype, name
    want = decoded.astype(np.int64) + 2 ** (8 * decoded.itemsize - 1)
    if im:
        raw = subprocess.run(["convert", path(name, "tif"), "-depth", "16", "-endian", "LSB", im + ":-"],
                             check=True, capture_output=True).stdout
        assert np.array_equal(np.frombuffer(raw, dtype="<u2"), want.ravel()), name
    expect(name, want)
with_tifffile("tf_s16_gray_miniswhite", signed_range((H, W), np.int16), photometric="miniswhite",
              expected=lambda d: 32767 - d.astype(np.int64))
with_tifffile("tf_s8_rgba_associated", signed_range((H, W, 4), np.int8), photometric="rgb",
              extrasamples=["assocalpha"], expected=lambda d: straight(d.astype(np.int64) + 128))
tcmap = rng.integers(0, 65536, (3, 256), dtype=np.uint16)
tifffile.imwrite(path("tf_palette8_tiles", "tif"), rng.integers(0, 256, (TH, TW), dtype=np.uint8),
                 photometric="palette", colormap=tcmap, tile=(16, 16))
expect("tf_palette8_tiles", np.moveaxis(tcmap[:, decoded_as_plane("tf_palette8_tiles")] >> 8, 0, -1))

# libtiff's tools: tiles and separate planes from plain strips, and raw data
# of other sample types.
tifffile.imwrite(path("tiffcp_src_f32", "tif"), float_values((TH, TW, 3), np.float32), photometric="rgb")
# Tiles; deflate with differencing of the 32-bit items.
for name, args in [("tiffcp_f32_tiles", ["-c", "none", "-t", "-w", "64", "-l", "64"]),
                   ("tiffcp_f32_zip2", ["-c", "zip:2", "-r", "4"])]:
    subprocess.run(["tiffcp"] + args + [path("tiffcp_src_f32", "tif"), path(name, "tif")], check=True)
    # Compressed files decode to the source's samples (tifffile here has no codecs).
    expect_floats(name, unit(decoded_as_plane("tiffcp_src_f32")))
# tiffcp changes the planar configuration of 8-bit samples only.
tifffile.imwrite(path("tiffcp_src_rgb8", "tif"), rng.integers(0, 256, (TH, TW, 3), dtype=np.uint8), photometric="rgb")
for name, args in [("tiffcp_rgb8_separate", ["-c", "none", "-p", "separate", "-r", "8"]),
                   ("tiffcp_rgb8_separate_tiles", ["-c", "none", "-p", "separate", "-t", "-w", "16", "-l", "16"]),
                   ("tiffcp_rgb8_lzw2_separate_tiles", ["-c", "lzw:2", "-p", "separate", "-t", "-w", "16", "-l", "32"]),
                   ("tiffcp_rgb8_zip2_tiles", ["-c", "zip:2", "-t", "-w", "32", "-l", "16"])]:
    subprocess.run(["tiffcp"] + args + [path("tiffcp_src_rgb8", "tif"), path(name, "tif")], check=True)
    expect(name, decoded_as_plane("tiffcp_src_rgb8"))
for name, dtype, kind in [("raw2tiff_float", "<f4", "float"), ("raw2tiff_double", "<f8", "double"),
                          ("raw2tiff_slong", "<i4", "slong")]:
    data = (float_values((TH, TW), np.float64) if kind != "slong"
            else rng.integers(-2 ** 31, 2 ** 31, (TH, TW))).astype(dtype)
    data.tofile(path(name, "in"))
    subprocess.run(["raw2tiff", "-w", str(TW), "-l", str(TH), "-d", kind, "-b", "1", "-p", "minisblack",
                    "-c", "none", path(name, "in"), path(name, "tif")], check=True)
    expect_floats(name, unit(decoded_as_plane(name)))


def hand_tiff(name, strips, w, h, spp, bits, order, rows, compression=1, predictor=1, planar=1, sample_format=3):
    # A floating-point image in strips written by hand: tifffile cannot
    # write 24-bit floats nor the floating-point predictor without codecs.
    e = "little" if order == "<" else "big"
    entries = [(256, 4, 1, w), (257, 4, 1, h), (258, 3, 1, bits), (259, 3, 1, compression),
               (262, 3, 1, 2 if spp == 3 else 1), (273, 4, len(strips), 0), (277, 3, 1, spp), (278, 4, 1, rows),
               (279, 4, len(strips), 0), (284, 3, 1, planar), (317, 3, 1, predictor), (339, 3, 1, sample_format)]
    values = 8 + 2 + 12 * len(entries) + 4
    data = values + 8 * len(strips)
    offsets, at = [], data
    for strip in strips:
        offsets.append(at)
        at += len(strip)
    out = bytearray((b"II" if order == "<" else b"MM") + (42).to_bytes(2, e) + (8).to_bytes(4, e))
    out += len(entries).to_bytes(2, e)
    for tag, kind, count, value in entries:
        if tag in (273, 279) and count > 1:
            value = values + (0 if tag == 273 else 4 * len(strips))
        elif tag == 273:
            value = offsets[0]
        elif tag == 279:
            value = len(strips[0])
        out += tag.to_bytes(2, e) + kind.to_bytes(2, e) + count.to_bytes(4, e)
        out += value.to_bytes(2, e) + b"\0\0" if kind == 3 else value.to_bytes(4, e)
    out += (0).to_bytes(4, e)
    out += b"".join(o.to_bytes(4, e) for o in offsets) + b"".join(len(s).to_bytes(4, e) for s in strips)
    with open(path(name, "tif"), "wb") as f:
        f.write(out + b"".join(strips))


def float24_items(values):
    # 24-bit floats (sign, 7-bit exponent of bias 63, 16-bit mantissa) from
    # float32 values, and the values they hold (7 mantissa bits dropped).
    bits = values.astype("<f4").view("<u4").astype(np.int64)
    exponent = (bits >> 23) & 255
    packed = np.where(exponent == 0, 0, ((bits >> 31) << 23) | ((exponent - 64) << 16) | ((bits & 0x7FFFFF) >> 7))
    stored = np.where(exponent == 0, 0, bits & ~0x7F).astype("<u4").view("<f4")
    return packed, stored.reshape(values.shape)


def predicted_rows(items, size, order, spp):
    # TIFF Technical Note 3 for each row of items (a 2-D array of unsigned
    # values of size bytes): byte planes, most significant first, then
    # bytes differenced at a distance of spp.
    out = b""
    for row in items:
        b = np.array([[(int(v) >> (8 * (size - 1 - k))) & 255 for k in range(size)] for v in row], dtype=np.int64)
        planes = b.T.ravel()
        d = planes.copy()
        d[spp:] = (planes[spp:] - planes[:-spp]) & 255
        out += d.astype(np.uint8).tobytes()
    return out


def predicted_file(name, values, bits, order, rows, planar=1):
    # values: float array (h, w, spp) or (h, w); returns what the reader
    # should give as float32. Separate planes difference within a plane.
    h, w = values.shape[:2]
    spp = values.shape[2] if values.ndim == 3 else 1
    if bits == 24:
        items, want = float24_items(values)
    else:
        dtype = {16: np.float16, 32: np.float32, 64: np.float64}[bits]
        want = values.astype(dtype)
        items = want.view({16: np.uint16, 32: np.uint32, 64: np.uint64}[bits]).astype(np.uint64)
    items = np.asarray(items).reshape(h, w, spp)
    planes = [items[:, :, c] for c in range(spp)] if planar == 2 else [items.reshape(h, w * spp)]
    stride = 1 if planar == 2 else spp
    strips = [zlib.compress(predicted_rows(plane[y:y + rows], bits // 8, order, stride))
              for plane in planes for y in range(0, h, rows)]
    hand_tiff(name, strips, w, h, spp, bits, order, rows, compression=8, predictor=3, planar=planar)
    return want


# The floating-point predictor: libtiff's files (contiguous and little-
# endian: its big-endian ones are differenced after swapping and its
# separate planes otherwise than it reads them back) and files made here to
# the note for each float width, both byte orders and separate planes,
# decoded as the source's samples; vips, through libtiff, agrees.
for name, source, args in [
        ("tiffcp_f32_zip3", "tiffcp_src_f32", ["-c", "zip:3"]),
        ("tiffcp_f16_lzw3", "tf_f16_rgb", ["-c", "lzw:3"]),
        ("tiffcp_f64_zip3_tiles", "tf_f64_gray", ["-c", "zip:3", "-t", "-w", "32", "-l", "16"])]:
    subprocess.run(["tiffcp"] + args + [path(source, "tif"), path(name, "tif")], check=True)
    with tifffile.TiffFile(path(name, "tif")) as t:
        assert t.pages[0].predictor == 3, name
    expect_floats(name, unit(decoded_as_plane(source)))
for name, bits, order, shape, planar in [
        ("p3_f16_mm", 16, ">", (TH, TW, 3), 1), ("p3_f24", 24, "<", (TH, TW, 3), 1),
        ("p3_f24_mm", 24, ">", (TH, TW), 1), ("p3_f32_mm", 32, ">", (TH, TW, 3), 1),
        ("p3_f32", 32, "<", (TH, TW, 3), 1), ("p3_f32_planar_mm", 32, ">", (TH, TW, 3), 2),
        ("p3_f64_mm", 64, ">", (TH, TW, 3), 1)]:
    want = predicted_file(name, float_values(shape, np.float32) if bits != 24 else
                          rng.uniform(0.0, 1.0, shape).astype(np.float32), bits, order, 4, planar)
    if bits == 32:  # vips reads no other float widths
        subprocess.run(["vips", "rawsave", path(name, "tif"), path(name, "vips")], check=True)
        seen = np.fromfile(path(name, "vips"), dtype="=f4")
        assert np.array_equal(seen, np.asarray(want).ravel(), equal_nan=True), name
    expect_floats(name, unit(want))
# ImageMagick writes its float files with the floating-point predictor;
# against its own float decode.
for name, compression in [("im_f32_zip", "zip"), ("im_f32_lzw", "lzw")]:
    subprocess.run(["convert", "-size", "%dx%d" % (TW, TH), "gradient:#208040-#f0c010", "-define",
                    "quantum:format=floating-point", "-depth", "32", "-compress", compression, path(name, "tif")],
                   check=True)
    with tifffile.TiffFile(path(name, "tif")) as t:
        assert t.pages[0].predictor == 3, name
    raw = subprocess.run(["convert", path(name, "tif"), "-define", "quantum:format=floating-point", "-depth", "32",
                          "-endian", "LSB", "rgb:-"], check=True, capture_output=True).stdout
    expect_floats(name, unit(np.frombuffer(raw, dtype="<f4")))

# ImageMagick's tiles and planes, against its own 16-bit decode.
for name, args in [("im_rgb16_tiles", ["-depth", "16", "-define", "tiff:tile-geometry=64x64"]),
                   ("im_rgb8_plane", ["-depth", "8", "-interlace", "plane"]),
                   ("im_rgba16_plane_tiles", ["-depth", "16", "-alpha", "set", "-channel", "A", "-evaluate", "set",
                                              "70%", "+channel", "-interlace", "plane",
                                              "-define", "tiff:tile-geometry=16x16"])]:
    subprocess.run(["convert", "-size", "%dx%d" % (TW * 2, TH * 2), "gradient:#208040-#f0c010"] + args +
                   ["-compress", "none", path(name, "tif")], check=True)
    channels = "rgba" if "rgba" in name else "rgb"
    depth = 8 if "rgb8" in name else 16
    raw = subprocess.run(["convert", path(name, "tif"), "-depth", str(depth), "-endian", "LSB", channels + ":-"],
                         check=True, capture_output=True).stdout
    expect(name, np.frombuffer(raw, dtype="<u2" if depth == 16 else "u1"))

# Predictor tags as libtiff reads them: unused without LZW or Deflate (the
# pixels as vips decodes them through libtiff), and the floating-point
# predictor on samples it does not fit refused.
pixels = np.fromfile(path("im_rgb8", "raw"), dtype="<u2").astype(np.uint8).reshape(H, W * 3)


def packbits(row):
    return b"".join(bytes([len(row[i:i + 128]) - 1]) + row[i:i + 128].tobytes() for i in range(0, len(row), 128))


for name, compression, code in [("lt_rgb8_none_p2", 1, lambda r: r.tobytes()),
                                ("lt_rgb8_packbits_p2", 32773, packbits)]:
    hand_tiff(name, [b"".join(code(pixels[y]) for y in range(y0, y0 + 2)) for y0 in range(0, H, 2)], W, H, 3, 8,
              "<", 2, compression=compression, predictor=2, sample_format=1)
    subprocess.run(["vips", "rawsave", path(name, "tif"), path(name, "vips")], check=True, capture_output=True)
    expect(name, np.fromfile(path(name, "vips"), dtype="u1"))
for name, bits, sample_format in [("lt_gray8_zip_p3", 8, 1), ("lt_gray16_zip_p3", 16, 1),
                                  ("lt_gray32_zip_p3", 32, 2), ("lt_float8_zip_p3", 8, 3)]:
    hand_tiff(name, [zlib.compress(bytes(range(W * H * bits // 8)))], W, H, 1, bits, "<", H, compression=8,
              predictor=3, sample_format=sample_format)
    assert subprocess.run(["tiffinfo", "-D", path(name, "tif")], capture_output=True).returncode != 0, name


# Subsampled YCbCr (raw units, strips and tiles, and whole JPEG streams of
# other luma sampling), against libtiff's decode (tiff2rgba) and djpeg's
# without smoothing, which samples chroma as the readers do.
def ycbcr_tiff(name, w, h, blocks, entries):
    # Little-endian, one directory, its long values after it, then the blocks.
    tiled = any(tag == 322 for tag, _, _ in entries)
    entries = sorted(entries + [(325 if tiled else 279, 4, [len(b) for b in blocks]),
                                (324 if tiled else 273, 4, [0] * len(blocks))])
    sizes = {3: 2, 4: 4, 5: 4}  # per stored 32-bit value of a rational
    at = 8 + 2 + 12 * len(entries) + 4
    extra = sum(sizes[k] * len(v) for _, k, v in entries if sizes[k] * len(v) > 4)
    offsets = np.cumsum([at + extra] + [len(b) for b in blocks[:-1]]).tolist()
    ifd, tail = bytearray(len(entries).to_bytes(2, "little")), bytearray()
    for tag, kind, values in entries:
        values = offsets if tag in (273, 324) else values
        fmt = {3: "<u2", 4: "<u4", 5: "<u4"}[kind]
        data = np.asarray(values, dtype=fmt).tobytes()
        count = len(values) // 2 if kind == 5 else len(values)
        ifd += tag.to_bytes(2, "little") + kind.to_bytes(2, "little") + count.to_bytes(4, "little")
        if len(data) > 4:
            ifd += (at + len(tail)).to_bytes(4, "little")
            tail += data
        else:
            ifd += data + bytes(4 - len(data))
    ifd += bytes(4)
    with open(path(name, "tif"), "wb") as f:
        f.write(b"II*\0" + (8).to_bytes(4, "little") + ifd + tail + b"".join(blocks))


def ycbcr_units(rgb, sh, sv):
    # Full-range BT.601; each unit's chroma the mean of its pixels, edges repeated.
    rows, cols = -(-rgb.shape[0] // sv), -(-rgb.shape[1] // sh)
    p = np.pad(rgb.astype(np.float64), ((0, rows * sv - rgb.shape[0]), (0, cols * sh - rgb.shape[1]), (0, 0)), "edge")
    y = p @ [0.299, 0.587, 0.114]
    cb, cr = (p[..., 2] - y) / 1.772 + 128, (p[..., 0] - y) / 1.402 + 128
    q = lambda v: np.clip(np.round(v), 0, 255).astype(np.uint8)
    out = bytearray()
    for r in range(rows):
        for c in range(cols):
            cell = (slice(r * sv, r * sv + sv), slice(c * sh, c * sh + sh))
            out += q(y[cell]).tobytes() + bytes([q(cb[cell].mean()), q(cr[cell].mean())])
    return bytes(out)


def smooth_rgb(h, w):
    yy, xx = np.mgrid[0:h, 0:w]
    v = np.stack([40 + 9 * xx + 4 * yy, 200 - 6 * xx + 3 * yy, 90 + 5 * yy - 2 * xx], -1)
    return np.clip(v + rng.integers(0, 4, v.shape), 0, 255).astype(np.uint8)


YH, YW = 11, 13
full_range = (532, 5, [0, 1, 255, 1, 128, 1, 255, 1, 128, 1, 255, 1])
for name, sub, tile in [("ycc_raw_21", (2, 1), None), ("ycc_raw_42_tiles", (4, 2), 16), ("ycc_raw_implied_22", None, None)]:
    rgb = smooth_rgb(YH, YW)
    sh, sv = sub or (2, 2)
    entries = [(256, 4, [YW]), (257, 4, [YH]), (258, 3, [8, 8, 8]), (259, 3, [1]), (262, 3, [6]), (277, 3, [3]),
               (284, 3, [1]), full_range]
    if sub:
        entries.append((530, 3, list(sub)))
    if tile:
        entries += [(322, 4, [tile]), (323, 4, [tile])]
        blocks = [ycbcr_units(np.pad(rgb[y:y + tile, x:x + tile], ((0, max(0, y + tile - YH)), (0, max(0, x + tile - YW)),
                                                                   (0, 0)), "edge"), sh, sv)
                  for y in range(0, YH, tile) for x in range(0, YW, tile)]
    else:
        entries.append((278, 4, [2 * sv]))
        blocks = [ycbcr_units(rgb[y:y + 2 * sv], sh, sv) for y in range(0, YH, 2 * sv)]
    ycbcr_tiff(name, YW, YH, blocks, entries)
    subprocess.run(["tiff2rgba", "-c", "none", path(name, "tif"), path(name, "rgba")], check=True)
    expect(name, tifffile.imread(path(name, "rgba"))[..., :3])
for name, sub in [("ycc_jpeg_21", (2, 1)), ("ycc_jpeg_42", (4, 2))]:
    rgb, rows = smooth_rgb(YH, YW), 8 * sub[1]
    blocks, want = [], []
    for y in range(0, YH, rows):
        part = rgb[y:y + rows]
        ppm = b"P6 %d %d 255\n" % (YW, len(part)) + part.tobytes()
        blocks.append(subprocess.run(["cjpeg", "-quality", "92", "-sample", "%dx%d" % sub], input=ppm, check=True,
                                     capture_output=True).stdout)
        decoded = subprocess.run(["djpeg", "-nosmooth", "-pnm"], input=blocks[-1], check=True, capture_output=True).stdout
        want.append(np.frombuffer(decoded[-YW * len(part) * 3:], dtype=np.uint8))
    ycbcr_tiff(name, YW, YH, blocks, [(256, 4, [YW]), (257, 4, [YH]), (258, 3, [8, 8, 8]), (259, 3, [7]), (262, 3, [6]),
                                      (277, 3, [3]), (278, 4, [rows]), (284, 3, [1]), (530, 3, list(sub))])
    subprocess.run(["tiff2rgba", "-c", "none", path(name, "tif"), path(name, "rgba")], check=True)
    expect(name, np.concatenate(want))

# JPEG strips of tiffcp, vips and ImageMagick (YCbCr, RGB, gray, CMYK, CIELab)
# against libtiff's decode (tiffcp -c none), which turns only YCbCr to RGB
# and hands the others' components over as stored; and some of them again
# with an Adobe segment after each strip's SOI, whose transform flag says the
# same as the photometric.
JH, JW = 13, 17


def smooth_samples(n):
    yy, xx = np.mgrid[0:JH, 0:JW]
    v = np.stack([40 + 9 * xx + 4 * yy, 200 - 6 * xx + 3 * yy, 90 + 5 * yy - 2 * xx, 30 + 3 * xx + 6 * yy][:n], -1)
    return np.clip(v + rng.integers(0, 4, v.shape), 0, 255).astype(np.uint8)


def libtiff_decode(name, lab=False):
    subprocess.run(["tiffcp", "-c", "none", path(name, "tif"), path(name + "_none", "tif")], check=True)
    d = tifffile.imread(path(name + "_none", "tif")).astype(np.int32)
    if lab:  # the plane's a and b are the file's signed values plus 128
        d[..., 1:] = (d[..., 1:] + 128) % 256
    expect(name, d)


def with_adobe(source, name, transform):
    data = bytearray(open(path(source, "tif"), "rb").read())
    with tifffile.TiffFile(path(source, "tif")) as t:
        page = t.pages[0]
        offsets, counts = page.tags[273], page.tags[279]
        strips = [bytes(data[o:o + c]) for o, c in zip(page.dataoffsets, page.databytecounts)]
        big = "<" if t.byteorder == "<" else ">"
        where = [(offsets, 4 if offsets.dtype == 4 else 2), (counts, 4 if counts.dtype == 4 else 2)]
    adobe = b"\xff\xee\x00\x0eAdobe\x00\x64\x00\x00\x00\x00" + bytes([transform])
    new_offsets, new_counts = [], []
    for s in strips:
        assert s[:2] == b"\xff\xd8"
        new_offsets.append(len(data))
        data += s[:2] + adobe + s[2:]
        new_counts.append(len(s) + len(adobe))
    for (tag, size), values in zip(where, (new_offsets, new_counts)):
        at = tag.valueoffset
        for i, v in enumerate(values):
            data[at + size * i:at + size * (i + 1)] = np.asarray(v, dtype=big + ("u4" if size == 4 else "u2")).tobytes()
    open(path(name, "tif"), "wb").write(bytes(data))


jpeg_sources = {"rgb": ("rgb", 3), "gray": ("minisblack", 1), "cmyk": ("separated", 4), "lab": ("cielab", 3)}
for kind, (photometric, n) in jpeg_sources.items():
    samples = smooth_samples(n)
    tifffile.imwrite(path("jpeg_src_" + kind, "tif"), samples if n > 1 else samples[..., 0], photometric=photometric)
    src = path("jpeg_src_" + kind, "tif")
    makers = [("tiffcp_jpeg_" + kind, ["tiffcp", "-c", "jpeg", "-r", "16", src]),
              ("vips_jpeg_" + kind, ["vips", "tiffsave", src]),
              ("im_jpeg_" + kind, ["convert", src, "-compress", "jpeg"])]
    if kind != "rgb":  # 2 x 2 luma needs strips of 16 rows
        makers.append(("tiffcp_jpeg_%s_2strips" % kind, ["tiffcp", "-c", "jpeg", "-r", "8", src]))
    for name, args in makers:
        subprocess.run(args + [path(name, "tif")] + (["--compression", "jpeg"] if args[0] == "vips" else []),
                       check=True)
        libtiff_decode(name, kind == "lab")
subprocess.run(["tiffcp", "-c", "jpeg:r", "-r", "8", path("jpeg_src_rgb", "tif"), path("tiffcp_jpeg_rgb_stored", "tif")],
               check=True)
libtiff_decode("tiffcp_jpeg_rgb_stored")
for source, transform in [("tiffcp_jpeg_lab_2strips", 0), ("tiffcp_jpeg_rgb_stored", 0), ("tiffcp_jpeg_rgb", 1)]:
    name = "%s_adobe%d" % (source, transform)
    with_adobe(source, name, transform)
    libtiff_decode(name, "lab" in source)

# Our own CIELab strips of before they carried an Adobe segment: the stored
# samples through the RGB to YCbCr transform at 1 x 1, components 1, 2, 3,
# no marker; read through the transform, against djpeg's decode.
yy, xx = np.mgrid[0:JH, 0:JW]
stored = np.stack([40 + 9 * xx + 4 * yy, 20 + 3 * xx + 2 * yy, 100 - 4 * xx + yy], -1).astype(np.uint8)
whole = subprocess.run(["cjpeg", "-quality", "92", "-sample", "1x1"],
                       input=b"P6 %d %d 255\n" % (JW, JH) + stored.tobytes(), check=True, capture_output=True).stdout
assert whole[2:4] == b"\xff\xe0"
strip = whole[:2] + whole[4 + int.from_bytes(whole[4:6], "big"):]  # without JFIF
decoded = subprocess.run(["djpeg", "-nosmooth", "-pnm"], input=whole, check=True, capture_output=True).stdout
decoded = np.frombuffer(decoded[-JW * JH * 3:], dtype=np.uint8).reshape(JH, JW, 3).astype(np.int32)
decoded[..., 1:] = (decoded[..., 1:] + 128) % 256
ycbcr_tiff("own_jpeg_lab_transformed", JW, JH, [strip], [(256, 4, [JW]), (257, 4, [JH]), (258, 3, [8, 8, 8]),
                                                        (259, 3, [7]), (262, 3, [8]), (277, 3, [3]), (278, 4, [JH]),
                                                        (284, 3, [1])])
expect("own_jpeg_lab_transformed", decoded)
