#!/usr/bin/python3
"""Our saved planes through other readers. cases.jsonl in the directory
holds one case a line: the file <name>.tif, the samples it stores in
<name>.raw (colours, then alpha when written, as TIFF stores them: Lab a
and b signed; 8-bit, 16-bit little-endian or 32-bit floats), how it was
saved and the tags it should carry. Every tool runs once over all files:
tiffinfo -D and tiffdump accept them without a warning, tiffcp copies them,
tifffile decodes them (libtiff's copy where tifffile has no codec) to the
samples with the tags saved, ImageMagick reads the first page the same, and
exiftool -validate finds the metadata saved and nothing wrong beyond what
baseline TIFF leaves out. Prints one line per fault and exits 1 when there
is any.
Usage: tiff_saved_planes.py <directory>"""

import hashlib
import json
import os
import re
import subprocess
import sys

import numpy as np
import tifffile

folder = sys.argv[1]
faults = []
cases = [json.loads(line) for line in open(os.path.join(folder, "cases.jsonl")) if line.strip()]
path = {c["name"]: os.path.join(folder, c["name"] + ".tif") for c in cases}


def fault(case, text):
    faults.append("%s %s: %s" % (case["name"], case["recipe"], text))


def run(args):
    return subprocess.run(args, capture_output=True)


def per_file(text, header):
    """Output of a tool over many files, split at its per-file header."""
    out, name = {}, None
    for line in text.splitlines():
        m = re.match(header, line)
        if m:
            name = os.path.splitext(os.path.basename(m.group(1)))[0]
            out[name] = []
        elif name:
            out[name].append(line)
    return out


def stored(case):
    h, w, n = case["height"], case["width"], case["samples"]
    dtype = {-1: "u1", -2: "<u2", -3: "<f4"}[case["type"]]
    return np.fromfile(os.path.join(folder, case["name"] + ".raw"), dtype=dtype).astype(np.float64).reshape(h, w, n)


def compare(case, what, got, want):
    if got.shape != want.shape:
        fault(case, "%s: shape %s, expected %s" % (what, got.shape, want.shape))
        return
    diff = np.abs(got - want)
    if case["jpeg"]:
        if case["model"] == "lab":  # signed a and b: an error across -128 | 127 wraps
            diff[..., 1:3] = np.minimum(diff[..., 1:3], 256 - diff[..., 1:3])
        q = case["quality"]
        # The mean error of smooth content, and no sample far off (libjpeg at
        # the same quality and 2 x 2 chroma errs about as much on these ramps).
        mean_limit, max_limit = (2.0, 16) if q >= 90 else (5.0, 44) if q >= 50 else (48.0, 255)
        if diff.mean() > mean_limit or diff.max() > max_limit:
            fault(case, "%s: JPEG error mean %.2f max %d (quality %d)" % (what, diff.mean(), diff.max(), q))
        return
    bad = np.argwhere(~(diff == 0))
    if bad.size:
        at = tuple(bad[0])
        fault(case, "%s: %d samples differ, first %s is %r, expected %r"
              % (what, len(bad), at, float(got[at]), float(want[at])))


def interleaved(page, d, case):
    h, w = case["height"], case["width"]
    if page.planarconfig == 2 and case["samples"] > 1:
        d = np.moveaxis(d.reshape(case["samples"], h, w), 0, -1)
    return d.reshape(h, w, -1).astype(np.float64)


def check_tags(case, t, page):
    h, w, n = case["height"], case["width"], case["samples"]
    tags = {tag.code: tag.value for tag in page.tags.values()}
    one = lambda v: v[0] if isinstance(v, tuple) and len(v) == 1 else v
    photometric = {"gray": 1, "rgb": 6 if case["jpeg"] else 2, "cmyk": 5, "lab": 8}[case["model"]]
    bits = {-1: 8, -2: 16, -3: 32}[case["type"]]
    want = {254: 0, 256: w, 257: h, 259: case["compression"], 262: photometric, 277: n, 284: case["planar"],
            274: 1, 296: case["unit"]}
    for code, value in want.items():
        if one(tags.get(code)) != value:
            fault(case, "tag %d is %r, expected %r" % (code, tags.get(code), value))
    if tuple(np.atleast_1d(tags.get(258, ()))) != (bits,) * n:
        fault(case, "BitsPerSample %r" % (tags.get(258),))
    if case["type"] == -3:
        if tuple(np.atleast_1d(tags.get(339, ()))) != (3,) * n:
            fault(case, "SampleFormat %r" % (tags.get(339),))
    elif one(tags.get(339, 1)) != 1 and tuple(tags.get(339)) != (1,) * n:
        fault(case, "SampleFormat %r" % (tags.get(339),))
    if case["alpha"] and one(tags.get(338)) != 2:
        fault(case, "ExtraSamples %r, expected unassociated alpha" % (tags.get(338),))
    if not case["alpha"] and 338 in tags:
        fault(case, "ExtraSamples %r without alpha" % (tags.get(338),))
    if case["jpeg"]:
        sub = (2, 2) if case["model"] == "rgb" else (1, 1)  # libjpeg takes no other in a TIFF strip
        if tuple(tags.get(530, (1, 1))) != sub or 347 not in tags:
            fault(case, "YCbCrSubSampling %r, JPEGTables %r" % (tags.get(530), 347 in tags))
    if (t.byteorder == ">") != case["bigendian"]:
        fault(case, "byte order %r" % t.byteorder)
    xres = case["xres"] or 72.0
    yres = case["yres"] or 72.0
    for code, value in ((282, xres), (283, yres)):
        num, den = tags.get(code, (0, 1))
        if den == 0 or abs(num / den - value) > 1e-6 * max(1.0, value):
            fault(case, "resolution %d is %r/%r, expected %r" % (code, num, den, value))
    tiled = case["division"] == 2
    if page.is_tiled != tiled:
        fault(case, "tiled %r" % page.is_tiled)
    strips = 1
    if tiled:
        tw, th = tags.get(322), tags.get(323)
        if (tw, th) != (case["tilewidth"], case["tileheight"]):
            fault(case, "tiles %rx%r" % (tw, th))
        else:
            strips = -(-w // tw) * -(-h // th)
        offsets = tags.get(324)
    else:
        rows = one(tags.get(278))
        expect = h if case["division"] == 0 else min(case["rows"], h)
        if case["jpeg"] and expect < h:  # whole 16-row MCUs
            expect = min(max(16, (expect + 8) // 16 * 16), h)
        if rows != expect:
            fault(case, "RowsPerStrip %r, expected %r" % (rows, expect))
        else:
            strips = -(-h // rows)
        offsets = tags.get(273)
    if case["planar"] == 2:
        strips *= n
    if len(np.atleast_1d(offsets)) != strips:
        fault(case, "%d offsets, expected %d" % (len(np.atleast_1d(offsets)), strips))
    icc = tags.get(34675)
    signature = {"gray": b"GRAY", "rgb": b"RGB ", "cmyk": b"CMYK", "lab": b"Lab "}[case["model"]]
    if icc is None or len(icc) < 128 or icc[36:40] != b"acsp" or int.from_bytes(icc[0:4], "big") != len(icc):
        fault(case, "InterColorProfile missing or not a profile")
    elif icc[16:20] != signature:
        fault(case, "profile colour space %r" % icc[16:20])
    elif case["profile"]:
        # The plane's profile, as our colour engine writes it again: the
        # class, colour space and connection space of the file it came from
        # (its description is exiftool's to compare), an ID of its own bytes.
        ref = open(case["profile"], "rb").read()
        unsigned = bytearray(icc)
        for a, b in ((44, 48), (64, 68), (84, 100)):
            unsigned[a:b] = bytes(b - a)
        if icc[12:24] != ref[12:24] or icc[84:100] not in (bytes(16), hashlib.md5(unsigned).digest()):
            fault(case, "profile is not the plane's")
    # The preview: a reduced RGB image of at most 256 pixels, aspect kept.
    subs = page.pages
    if subs is None or len(subs) != 1:
        fault(case, "no preview sub-directory")
        return
    preview = subs[0]
    side = max(w, h)
    pw, ph = (w, h) if side <= 256 else (max(1, round(w * 256 / side)), max(1, round(h * 256 / side)))
    shape = (preview.imagelength, preview.imagewidth)
    if preview.subfiletype != 1 or preview.photometric != 2 or abs(shape[0] - ph) > 1 or abs(shape[1] - pw) > 1:
        fault(case, "preview %r, subfile %r, photometric %r, expected %dx%d"
              % (shape, preview.subfiletype, preview.photometric, ph, pw))
    try:
        d = preview.asarray().astype(np.float64)
        if d.shape[:2] != shape or d.shape[-1] != (4 if case["alpha"] else 3):
            fault(case, "preview decodes to %r" % (d.shape,))
            return
    except Exception as e:  # noqa: BLE001
        fault(case, "preview: %s" % e)
        return
    # Its colours: those of the plane where it is the plane's size and 8-bit
    # RGB without a profile or with sRGB, gray without a profile as gray;
    # never all black where the plane is not.
    want = stored(case)
    if shape == (h, w) and case["type"] == -1 and not case["jpeg"]:
        if case["model"] == "rgb" and case["planeprofile"] in ("", "/usr/share/color/icc/sRGB.icc"):
            compare(dict(case, jpeg=False), "preview", d[..., :3], want[..., :3])
        elif case["model"] == "gray" and not case["planeprofile"] and np.abs(d[..., :3] - want[..., :1]).max() > 12:  # working gray to sRGB
            fault(case, "preview: gray %r, plane %r" % (d[0, 0, :3].tolist(), want[0, 0, 0]))
        if case["alpha"]:
            compare(dict(case, jpeg=False), "preview alpha", d[..., 3], want[..., -1])
    lightness = (want[..., :3] if case["model"] == "rgb" else want[..., :1]) / {-1: 255, -2: 65535, -3: 1}[case["type"]]
    if d[..., :3].max() == 0 and lightness.max() > 0.02 and case["model"] != "cmyk":
        fault(case, "preview is black")


files = [path[c["name"]] for c in cases]
# exiftool, the slowest, runs beside the others.
profiles = sorted({c["profile"] for c in cases if c["profile"]})
exiftool = subprocess.Popen(["exiftool", "-j", "-a", "-G1:4", "-n", "-api", "validate=1"] + files + profiles,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
# libtiff: tiffinfo reads every directory and sub-directory and decodes the data.
info = run(["tiffinfo", "-D"] + files)
text = (info.stdout + info.stderr).decode(errors="replace")
for line in text.splitlines():
    if re.search(r"arning|rror", line):
        named = [c for c in cases if os.path.basename(path[c["name"]]) in line]
        if named:
            fault(named[0], "tiffinfo: " + line.strip()[:300])
        else:
            faults.append("tiffinfo: " + line.strip()[:300])
dump = run(["tiffdump"] + files)
if dump.returncode != 0 or dump.stderr:
    faults.append("tiffdump: %d %s" % (dump.returncode, dump.stderr.decode(errors="replace")[:400]))
# tiffcp decodes every first page into one file (YCbCr JPEG as RGB, with
# the subsampling tag left behind); it copies no tiles of separate planes
# narrower than a tile, which tiffinfo -D has decoded.
copies = {}
for tiles in (False, True):
    group = [c for c in cases if (c["division"] == 2) == tiles and not (tiles and c["planar"] == 2)]
    if not group:
        continue
    out = os.path.join(folder, "copied%d.tif" % tiles)
    copy = run(["tiffcp", "-c", "none"] + (["-t"] if tiles else []) + [path[c["name"]] for c in group] + [out])
    if copy.returncode != 0 or copy.stderr:
        faults.append("tiffcp: %d %s" % (copy.returncode, copy.stderr.decode(errors="replace")[:400]))
        continue
    with tifffile.TiffFile(out) as t:
        for c, page in zip(group, t.pages):
            try:
                if c["jpeg"] and c["model"] == "rgb":
                    page.subsampling = (1, 1)
                copies[c["name"]] = interleaved(page, page.asarray(), c)
            except Exception as e:  # noqa: BLE001
                fault(c, "libtiff's copy: %r" % e)
# ImageMagick: the first page of every file once, each written to a raw file
# of its colour channels and alpha.
# ImageMagick reads no float or JPEG Lab (it takes libtiff's RGBA route for
# those), nor CMYK JPEG tiles (nor libtiff's own),
# nor gray and alpha in separate planes (libtiff and tifffile read them),
# nor, by its policy, images wider than 16K.
magick = [c for c in cases if not (c["model"] == "lab" and (c["type"] == -3 or c["jpeg"]))
          and not (c["model"] == "cmyk" and c["jpeg"] and c["division"] == 2)
          and not (c["model"] == "gray" and c["alpha"] and c["planar"] == 2) and c["width"] <= 16000]
identify = run(["identify", "-format", "%f %w %h %z\n"] + [path[c["name"]] + "[0]" for c in magick])
sizes = {}
for line in identify.stdout.decode(errors="replace").splitlines():
    f, w, h, z = line.split()
    sizes[os.path.splitext(f)[0]] = (int(w), int(h), int(z))
args = ["convert"]
for c in magick:
    channels = {"gray": "gray", "rgb": "rgb", "cmyk": "cmyk", "lab": "rgb"}[c["model"]] + ("a" if c["alpha"] else "")
    # Lab as ImageMagick holds it: a and b offset by half the range.
    args += [path[c["name"]] + "[0]"] + (["-set", "colorspace", "sRGB"] if c["model"] == "lab" else [])
    args += ["-depth", "16", "-endian", "LSB",
             "-write", "%s:%s.im" % (channels, os.path.join(folder, c["name"])), "+delete"]
im = run(args + ["xc:none", "null:"])
im_text = (im.stderr + identify.stderr).decode(errors="replace")
if im.returncode != 0 or "arning" in im_text or "rror" in im_text:
    faults.append("ImageMagick: %d %s" % (im.returncode, im_text.strip()[:600]))
exif_tags = {}
for tags in json.loads(exiftool.communicate()[0]):
    # One value a name: exiftool's own, unnumbered copy.
    named = {}
    for k, v in tags.items():
        base = re.sub(r":Copy\d+:", ":", k)
        if k == base or base not in named:
            named[base] = v
    exif_tags[tags["SourceFile"]] = named
    named["warnings"] = [v for k, v in tags.items() if re.match(r"ExifTool:(Copy\d+:)?Warning$", k)]
# What baseline TIFF leaves out (compressions, photometrics and tiles of the
# extensions, full edge tiles), the EXIF sizes we are asked to write, the
# document's XMP packet as given, and a GPS processing method, which the
# EXIF standard leaves optional.
allowed = re.compile(r"Invalid value for IFD0 tag 0x010[36] |Missing required TIFF IFD0 tag 0x011[167] "
                     r"|ExifImage(Width|Height) is not allowed in TIFF|XMP is missing xpacket wrapper"
                     r"|Oversized IFD0 TileByteCounts|GPS tag 0x001b GPSProcessingMethod|Non-standard format \(undef\) for IFD0 0x83bb IPTC-NAA")

for case in cases:
    name, h, w, n = case["name"], case["height"], case["width"], case["samples"]
    want = stored(case)
    try:
        with tifffile.TiffFile(path[name]) as t:
            page = t.pages[0]
            check_tags(case, t, page)
            if page.compression in (1, 8, 32773):
                compare(case, "tifffile", interleaved(page, page.asarray(), case), want)
    except Exception as e:  # noqa: BLE001
        fault(case, "tifffile: %r" % e)
    if name in copies:
        got = copies[name]
        if case["jpeg"] and case["model"] == "rgb":
            got = got[..., :3]
        compare(case, "libtiff", got, want)
    if case in magick:
        if sizes.get(name, (0, 0, 0))[:2] != (w, h):
            fault(case, "identify: %r" % (sizes.get(name),))
        raw = os.path.join(folder, name + ".im")
        got = np.fromfile(raw, dtype="<u2").astype(np.float64) if os.path.exists(raw) else np.zeros(0)
        if got.size != h * w * n:
            fault(case, "ImageMagick: %d samples" % got.size)
        else:
            got = got.reshape(h, w, n)
            if case["model"] == "lab":
                top = 256 if case["type"] == -1 else 65536
                got = got / 257.0 if top == 256 else got
                # a and b within half a step of ours (a step in 16 bits)
                ab = got[..., 1:3] - top / 2
                near = np.abs((ab - want[..., 1:3] + top / 2) % top - top / 2) <= (0.51 if top == 256 else 1)
                got[..., 1:3] = np.where(near, want[..., 1:3], ab % top)
                got = got * 257.0 if top == 256 else got
            if case["type"] == -1:
                compare(case, "ImageMagick", got / 257.0, want)
            elif case["type"] == -2:
                compare(case, "ImageMagick", got, want)
            elif np.abs(got / 65535.0 - want).max() > 1.0 / 65535:
                fault(case, "ImageMagick: float samples off by %g" % np.abs(got / 65535.0 - want).max())
    tags = exif_tags.get(path[name], {})
    if case["profile"]:
        case["tags"]["ICC_Profile:ProfileDescription"] = exif_tags[case["profile"]].get("ICC_Profile:ProfileDescription")
    for key, value in case["tags"].items():
        got = tags.get(key)
        ok = abs(got - value) <= 1e-6 * max(1.0, abs(value)) if isinstance(value, float) and isinstance(
            got, (int, float)) else got == value
        if not ok:
            fault(case, "exiftool %s is %r, expected %r" % (key, got, value))
    for warning in tags.get("warnings", []):
        if not allowed.search(warning):
            fault(case, "exiftool: %s" % warning)
    if "ExifTool:Error" in tags:
        fault(case, "exiftool: %s" % tags["ExifTool:Error"])

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
