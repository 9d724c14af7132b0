#!/usr/bin/python3
"""Our TIFF files through other readers. cases.jsonl in the directory holds
one case a line: the file <name>.tif, the samples it should hold in
<name>.raw (the plane's colour channels, then alpha when written; 16-bit
little-endian integers, or 32-bit floats), how it was saved and the tags it
should carry. Each file must pass tiffinfo without a warning, decode in
tifffile (libtiff through tiffcp where tifffile has no codec), vips and
ImageMagick to those samples, and show its tags to exiftool.
Prints one line per fault and exits 1 when there is any.
Usage: tiff_random_check.py <directory>"""

import json
import os
import subprocess
import sys

import numpy as np
import tifffile

folder = sys.argv[1]
faults = []


def fault(case, text):
    faults.append("%s %s: %s" % (case["name"], case["recipe"], text))


def plane_form(case, d):
    """A decode of the file in the plane's terms (h, w, samples): 8 and
    16-bit Lab a and b unsigned (16-bit on the file's scale, see
    stored_form). Float Lab stays as stored."""
    d = d.astype(np.float64)
    if case["model"] == "lab" and case["type"] != -3:
        top = 256 if case["type"] == -1 else 65536
        d[..., 1:3] = (d[..., 1:3] + top // 2) % top
    return d


def stored_form(case, want):
    """Float Lab a and b as stored: a / 255 from the plane's (a + 128) / 255,
    in single precision, a negative one from -127.5 wrapped into the top
    half; 16-bit ones from the plane's (a + 128) * 257 to the file's
    (a + 128) * 256, rounded."""
    if case["model"] == "lab" and case["type"] == -3:
        want = want.copy()
        x = want[..., 1:3].astype(np.float32) - np.float32(128.0 / 255.0)
        x = np.where((x < 0) & (x >= np.float32(-0.5)), x + np.float32(1), x)
        want[..., 1:3] = x.astype(np.float64)
    elif case["model"] == "lab" and case["type"] == -2:
        want = want.copy()
        want[..., 1:3] = np.floor((want[..., 1:3] * 256 + 128) / 257)
    return want


def interleaved(page_or_file, d):
    if page_or_file.planarconfig == 2 and d.ndim == 3:
        return np.moveaxis(d, 0, -1)
    return d


def compare(case, what, got, want, tolerance):
    if got.shape != want.shape:
        fault(case, "%s: shape %s, expected %s" % (what, got.shape, want.shape))
        return
    diff = np.abs(got - want)
    if case["model"] == "lab" and case["compression"] == 7:
        # Signed a and b: a coding error of one across -128 | 127 wraps.
        top = 256 if case["type"] == -1 else 65536
        diff[..., 1:3] = np.minimum(diff[..., 1:3], top - diff[..., 1:3])
    if diff.max() > tolerance:
        at = np.unravel_index(int(np.argmax(diff)), diff.shape)
        fault(case, "%s: sample %s is %r, expected %r" % (what, at, float(got[at]), float(want[at])))


def run(args):
    return subprocess.run(args, capture_output=True)


def check(case):
    path = os.path.join(folder, case["name"] + ".tif")
    h, w, n = case["height"], case["width"], case["samples"]
    dtype = {-1: "<u2", -2: "<u2", -3: "<f4"}[case["type"]]
    want = np.fromfile(os.path.join(folder, case["name"] + ".raw"), dtype=dtype).astype(np.float64).reshape(h, w, n)
    tolerance = case["tolerance"]

    # libtiff's scanlines of 2 x 2 chroma need two rows (its own files too).
    one_row_chroma = case["compression"] == 7 and case["model"] == "rgb" and h == 1
    info = run(["tiffinfo"] + ([] if one_row_chroma else ["-D"]) + [path])
    text = (info.stdout + info.stderr).decode(errors="replace")
    if info.returncode != 0 or "Warning" in text or "Error" in text or "error" in text:
        bad = [l.strip() for l in text.splitlines() if "arning" in l or "rror" in l]
        fault(case, "tiffinfo: %d: %s" % (info.returncode, " | ".join(bad)[:400]))

    with tifffile.TiffFile(path) as t:
        page = t.pages[0]
        tags = {tag.code: tag.value for tag in page.tags.values()}
        # JPEG strips and tiles are written interleaved.
        planar = 1 if case["compression"] == 7 else case["planar"]
        expected_tags = {256: w, 257: h, 259: case["compression"], 277: n, 284: planar}
        if case["alpha"]:
            expected_tags[338] = 2
        for code, value in expected_tags.items():
            got = tags.get(code)
            if got != value and not (isinstance(got, tuple) and got == (value,)):
                fault(case, "tag %d is %r, expected %r" % (code, got, value))
        if case["tiled"] != page.is_tiled:
            fault(case, "tiled %r" % page.is_tiled)
        if page.compression in (1, 8, 32773):
            d = interleaved(page, page.asarray())
            compare(case, "tifffile", plane_form(case, d.reshape(h, w, n)), stored_form(case, want), tolerance)
    # libtiff's decode: JPEG YCbCr to RGB, everything else as stored
    # (tiffcp copies no tiles of separate planes; vips reads them through
    # libtiff below).
    plain = os.path.join(folder, case["name"] + "_libtiff.tif")
    if case["compression"] == 7 and case["model"] == "rgb":
        # YCbCr: libtiff's RGBA interface turns it to RGB.
        copy = run(["tiff2rgba", "-c", "none", path, plain])
        if copy.returncode != 0 or copy.stderr:
            fault(case, "tiff2rgba: " + copy.stderr.decode(errors="replace").strip()[:300])
        else:
            compare(case, "libtiff", tifffile.imread(plain)[..., :3].astype(np.float64), want, tolerance)
    elif not (case["tiled"] and planar == 2):
        copy = run(["tiffcp", "-c", "none", path + ",0", plain])
        if copy.returncode != 0 or copy.stderr:
            fault(case, "tiffcp: " + copy.stderr.decode(errors="replace").strip()[:300])
        else:
            with tifffile.TiffFile(plain) as t:
                d = interleaved(t.pages[0], t.pages[0].asarray())
            compare(case, "libtiff", plane_form(case, d.reshape(h, w, n)), stored_form(case, want), tolerance)

    # vips and ImageMagick read no gray and alpha in separate planes (nor
    # tifffile's).
    gray_planes = case["model"] == "gray" and planar == 2 and n == 2
    if case["name"] in vips_runs and not gray_planes:
        raw = os.path.join(folder, case["name"] + ".vips")
        vips = vips_runs[case["name"]]
        vips.stderr = vips.communicate()[1]
        if vips.returncode != 0:
            fault(case, "vips: " + vips.stderr.decode(errors="replace").strip()[:300])
        else:
            vtype = {-1: "u1", -2: "=u2", -3: "=f4"}[case["type"]]
            got = np.fromfile(raw, dtype=vtype).astype(np.float64)
            if got.size == h * w * n:
                compare(case, "vips", got.reshape(h, w, n), want, tolerance)
            else:
                fault(case, "vips: %d samples" % got.size)
    # ImageMagick reads no CMYK JPEG tiles (nor libtiff's own).
    cmyk_jpeg_tiles = case["model"] == "cmyk" and case["compression"] == 7 and case["tiled"]
    if case["model"] != "lab" and case["type"] != -3 and not gray_planes and not cmyk_jpeg_tiles:
        depth = 8 if case["type"] == -1 else 16
        channels = {"gray": "gray", "rgb": "rgb", "cmyk": "cmyk"}[case["model"]]
        if case["alpha"]:
            channels = {"gray": "graya", "rgb": "rgba", "cmyk": "cmyka"}[case["model"]]
        im = run(["convert", path + "[0]", "-depth", str(depth), "-endian", "LSB", channels + ":-"])
        text = im.stderr.decode(errors="replace")
        if im.returncode != 0 or "arning" in text:
            fault(case, "ImageMagick: " + text.strip()[:300])
        else:
            got = np.frombuffer(im.stdout, dtype="u1" if depth == 8 else "<u2").astype(np.float64)
            if got.size == h * w * n:
                compare(case, "ImageMagick", got.reshape(h, w, n), want, tolerance)
            else:
                fault(case, "ImageMagick: %d samples" % got.size)

    tags = exif_tags[os.path.abspath(path)]
    for key, value in case.get("exif", {}).items():
        got = tags.get(key)
        if isinstance(value, str) and value.startswith("@"):  # as exiftool reads that file
            value = exif_tags[os.path.abspath(value[1:])].get(key)
        if isinstance(value, float) and isinstance(got, (int, float)):
            ok = abs(got - value) <= 1e-6 * max(1.0, abs(value))
        else:
            ok = got == value
        if not ok:
            fault(case, "exiftool %s is %r, expected %r" % (key, got, value))
    for key in ("ExifTool:Warning", "ExifTool:Error"):
        if key in tags:
            fault(case, "exiftool: %s" % tags[key])


cases = [json.loads(line) for line in open(os.path.join(folder, "cases.jsonl")) if line.strip()]
files = [os.path.abspath(os.path.join(folder, c["name"] + ".tif")) for c in cases]
# The slow starters once, or all at the same time.
def by_vips(case):
    """vips, slow to start, where ImageMagick does not read the file: floats
    and CMYK JPEG tiles (vips reads no Lab here, nor tiles of separate planes)."""
    if case["model"] == "lab" or (case["tiled"] and case["planar"] == 2 and case["compression"] != 7):
        return False
    return case["type"] == -3 or (case["model"] == "cmyk" and case["compression"] == 7 and case["tiled"])


vips_runs = {c["name"]: subprocess.Popen(["vips", "rawsave", f, os.path.join(folder, c["name"] + ".vips")],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
             for c, f in zip(cases, files) if by_vips(c)}
exif_tags = {}
profiles = sorted({v[1:] for c in cases for v in c.get("exif", {}).values() if isinstance(v, str) and v.startswith("@")})
for tags in json.loads(run(["exiftool", "-j", "-n", "-G1"] + files + profiles).stdout):
    exif_tags[os.path.abspath(tags["SourceFile"])] = tags
for case in cases:
    check(case)
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
