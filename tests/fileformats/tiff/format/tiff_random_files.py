#!/usr/bin/python3
"""Random TIFF layouts of other writers, each beside what the reader should
give. For every case <name>.tif, <name>.raw (little-endian 16-bit values of
the plane's colour channels, then alpha, pixel after pixel; 32-bit floats
for float planes) and one line of cases.jsonl: the recipe, the plane's
element type, colours, whether the file has alpha, the tolerance, the
resolution and the texts the loader should keep, or the error it should
give. Pixels come from tifffile's decode of the file it wrote (before
tiffcp recompressed it), or libtiff's (tiffcp -c none) for JPEG.
Usage: tiff_random_files.py <directory> <seed> [<seed> ...]"""

import json
import os
import subprocess
import sys

import numpy as np
import tifffile

out = sys.argv[1]
ICC = {"rgb": "/usr/share/color/icc/sRGB.icc", "gray": "/usr/share/color/icc/Gray.icc"}
DTYPES = {
    "gray": ["bool", "u1", "u2", "u4", "u8", "i1", "i2", "i4", "f2", "f4", "f8"],
    "miniswhite": ["bool", "u1", "u2", "u4", "i1", "i2", "f4"],
    "rgb": ["u1", "u2", "u4", "i1", "i2", "f2", "f4", "f8"],
    "palette": ["u1", "u1", "u2"],
    "cmyk": ["u1", "u2"],
    "lab": ["u1", "u2"],
}
COLOURS = {"gray": 1, "miniswhite": 1, "rgb": 3, "palette": 3, "cmyk": 4, "lab": 3}
PHOTOMETRIC = {"gray": "minisblack", "miniswhite": "miniswhite", "rgb": "rgb", "palette": "palette",
               "cmyk": "separated", "lab": "cielab"}
SAMPLES = {"gray": 1, "miniswhite": 1, "rgb": 3, "palette": 1, "cmyk": 4, "lab": 3}


def draw(rng):
    """One recipe: plain values only, so that it prints as the failure's key."""
    model = str(rng.choice(list(DTYPES)))
    dtype = str(rng.choice(DTYPES[model]))
    r = dict(model=model, dtype=dtype, w=int(rng.integers(1, 41)), h=int(rng.integers(1, 31)))
    extras = 0 if dtype == "bool" else int(rng.choice([0, 0, 0, 1, 1, 2]))
    if model == "palette":
        extras = 0  # tifffile writes no palette with extra samples
    kinds = []
    for _ in range(extras):
        kinds.append(str(rng.choice(["unspecified", "assocalpha", "unassalpha"])))
    if kinds and (model in ("miniswhite", "lab", "palette")) and kinds[0] == "assocalpha":
        kinds[0] = "unassalpha"
    r["extras"] = kinds
    spp = SAMPLES[model] + extras
    r["planar"] = "separate" if spp > 1 and rng.random() < 0.35 else "contig"
    if rng.random() < 0.35:
        r["tile"] = [int(rng.choice([16, 32])), int(rng.choice([16, 32, 48]))]
    else:
        r["rows"] = int(rng.integers(1, r["h"] + 1))
    r["order"] = str(rng.choice(["<", ">"]))
    integer = dtype[0] in "ui"
    if dtype == "bool":
        r["compression"] = "none"  # tifffile compresses no bilevel image
    else:
        # tifffile differences samples of at most 32 bits.
        r["compression"] = str(rng.choice(["none", "zlib", "zlib_p2"] if integer and dtype[1] != "8" else
                                          ["none", "zlib"]))
    post = [None, None, "lzw", "packbits"]
    if integer:
        post.append("lzw:2")
    if dtype[0] == "f":
        post += ["zip:3", "lzw:3"]
    if dtype == "u1" and model in ("gray", "rgb", "cmyk") and not extras and r["planar"] == "contig":
        post += ["jpeg", "jpeg"]
    if rng.random() < 0.06:
        post = ["zstd", "lzma"]  # schemes the reader refuses by name
    r["post"] = post[int(rng.integers(0, len(post)))]
    if "tile" in r and r["planar"] == "separate":
        r["post"] = None  # tiffcp copies no tiles of separate planes
    if r["post"] == "jpeg" and "tile" in r:
        # Whole tiles only: libtiff pads edge tiles with zeros, which libjpeg's
        # chroma interpolation carries into the edge pixels.
        r["tile"] = [16, 16]
        r["w"], r["h"] = 16 * max(1, r["w"] // 16), 16 * max(1, r["h"] // 16)
    r["orientation"] = int(rng.choice([1, 1, 1, 2, 3, 4, 5, 6, 7, 8]))
    r["pages"] = int(rng.choice([1, 1, 1, 2, 3]))
    r["bigtiff"] = bool(rng.random() < 0.05)
    if r["bigtiff"]:
        r["post"] = None  # tiffcp writes classic files
    if rng.random() < 0.6:
        r["resolution"] = [round(float(rng.uniform(1, 1200)), 3), round(float(rng.uniform(1, 1200)), 3),
                           int(rng.choice([1, 2, 3]))]
    if model in ("rgb", "gray") and rng.random() < 0.3:
        r["icc"] = ICC[model]
    for key in ("xmp", "iptc", "texts"):
        if rng.random() < 0.3:
            r[key] = True
    if r.get("iptc"):
        r["iptc_type"] = int(rng.choice([4, 7]))
    r["seed"] = int(rng.integers(0, 2 ** 31))
    return r


def values(rng, dtype, shape):
    if dtype == "bool":
        return rng.random(shape) < 0.5
    d = np.dtype(dtype)
    if d.kind == "f":
        v = rng.uniform(-0.25, 1.25, shape)
        v.flat[::17] = np.nan
        return v.astype(d)
    info = np.iinfo(d)
    return rng.integers(info.min, info.max, shape, dtype=d, endpoint=True)


def unit(d):
    """The float plane's value of a decode of wide integers or floats."""
    if d.dtype.kind == "f":
        v = np.nan_to_num(d.astype(np.float64), nan=0.0, posinf=1.0, neginf=0.0)
        return np.clip(v, 0.0, 1.0).astype(np.float32)
    if d.dtype.kind == "i":
        half = 2 ** (8 * d.dtype.itemsize - 1)
        return unit((d.astype(object) + half).astype("u%d" % d.dtype.itemsize))
    if d.dtype.itemsize == 8:
        return (d.astype(np.float64) * 2.0 ** -64).astype(np.float32)
    return (d.astype(np.float64) / 4294967295.0).astype(np.float32)


def plane_of(r, d, cmap):
    """The plane's elements (h, w, colours [+ alpha]) and its element type."""
    dtype = r["dtype"]
    model = r["model"]
    n = COLOURS[model]
    if d.ndim == 2:
        d = d[..., None]
    if model == "palette":
        idx = d[..., 0].astype(np.int64)
        colours = np.moveaxis(cmap[:, idx], 0, -1).astype(np.int64)
        kind = -1 if dtype == "u1" else -2
        if kind == -1:
            colours >>= 8
        parts = [colours]
        if r["extras"]:
            parts.append(d[..., 1:2].astype(np.int64))
        return np.concatenate(parts, -1), kind
    keep = d[..., :n + (1 if r["extras"] else 0)]
    if dtype == "bool":
        v = keep.astype(np.int64) * 255
        return (255 - v if model == "miniswhite" else v), -1
    if dtype in ("u1", "u2", "i1", "i2"):
        top = 255 if dtype[1] == "1" else 65535
        v = keep.astype(np.int64)
        if dtype[0] == "i":
            v = v + (top + 1) // 2
        if model == "lab":
            v[..., 1:3] = (v[..., 1:3] + (top + 1) // 2) % (top + 1)
            if top == 65535:  # the file's a * 256 as the plane's (a + 128) * 257
                v[..., 1:3] = np.minimum(65535, (v[..., 1:3] * 257 + 128) // 256)
        if model == "miniswhite":
            v[..., 0] = top - v[..., 0]
        if r["extras"] and r["extras"][0] == "assocalpha":
            c, a = v[..., :n], v[..., n:]
            v = np.concatenate([np.where(a == 0, 0, np.minimum(top, (2 * c * top + a) // np.maximum(2 * a, 1))), a],
                               -1)
        return v, -1 if top == 255 else -2
    v = unit(keep)
    if model == "miniswhite":
        v[..., 0] = np.float32(1.0) - v[..., 0]
    if r["extras"] and r["extras"][0] == "assocalpha":
        c, a = v[..., :n], v[..., n:]
        with np.errstate(divide="ignore", invalid="ignore"):
            v = np.concatenate([np.where(a > 0, np.minimum(c / a, np.float32(1.0)), np.float32(0.0)), a], -1)
    return v.astype(np.float32), -3


def orient(a, o):
    return {1: lambda: a, 2: lambda: a[:, ::-1], 3: lambda: a[::-1, ::-1], 4: lambda: a[::-1],
            5: lambda: a.swapaxes(0, 1), 6: lambda: np.rot90(a, -1), 7: lambda: a.swapaxes(0, 1)[::-1, ::-1],
            8: lambda: np.rot90(a, 1)}[o]()


XMP = ("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
       "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
       "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%s</rdf:li>"
       "</rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")


def iptc(caption):
    data = caption.encode()
    block = b"\x1c\x02\x00\x00\x02\x00\x04" + b"\x1c\x02\x78" + len(data).to_bytes(2, "big") + data
    return block + b"\0" * (-len(block) % 4)


def make(name, r):
    rng = np.random.default_rng(r["seed"])
    h, w, model = r["h"], r["w"], r["model"]
    spp = SAMPLES[model] + len(r["extras"])
    shape = (h, w) if spp == 1 else (h, w, spp)
    data = values(rng, r["dtype"], shape)
    if r["post"] == "jpeg":
        # Smooth samples: libjpeg interpolates chroma where the reader repeats it.
        yy, xx = np.mgrid[0:h, 0:w]
        planes = [40 + 5 * xx + 3 * yy, 200 - 4 * xx + 2 * yy, 90 + 4 * yy - 2 * xx, 30 + 2 * xx + 4 * yy][:spp]
        data = np.clip(np.stack(planes, -1) + rng.integers(0, 4, (h, w, spp)), 0, 255).astype(np.uint8).reshape(shape)
    cmap = None
    kw = dict(photometric=PHOTOMETRIC[model], metadata=None, software=False)
    if spp > 1:
        kw["planarconfig"] = r["planar"]
        if r["planar"] == "separate":
            data = np.ascontiguousarray(np.moveaxis(data, -1, 0))
    if r["extras"]:
        kw["extrasamples"] = r["extras"]
    if model == "palette":
        bits = 8 if r["dtype"] == "u1" else 16
        cmap = rng.integers(0, 65536, (3, 2 ** bits), dtype=np.uint16)
        kw["colormap"] = cmap
    if "tile" in r:
        kw["tile"] = tuple(r["tile"])
    else:
        kw["rowsperstrip"] = r["rows"]
    if r["compression"] != "none":
        kw["compression"] = "zlib"
        kw["predictor"] = r["compression"] == "zlib_p2"
    extratags = []
    if r["orientation"] != 1:
        extratags.append((274, "H", 1, r["orientation"], False))
    if "resolution" in r:
        kw["resolution"] = tuple(r["resolution"][:2])
        kw["resolutionunit"] = r["resolution"][2]
    want = {}
    if "icc" in r:
        extratags.append((34675, "B", 0, open(r["icc"], "rb").read(), False))
    if r.get("xmp"):
        title = "Title %d" % r["seed"]
        extratags.append((700, "B", 0, (XMP % title).encode(), False))
        want["xmp"] = title
    if r.get("iptc"):
        caption = "Caption %d" % r["seed"]
        block = iptc(caption)
        if r["iptc_type"] == 4:
            # LONG values whose bytes in the file are the datasets.
            longs = tuple(int(v) for v in np.frombuffer(block, dtype=r["order"] + "u4"))
            extratags.append((33723, "I", len(block) // 4, longs, False))
        else:
            extratags.append((33723, 7, len(block), block, False))
        want["iptc"] = caption
    if r.get("texts"):
        for tag, key, text in [(271, "Make", " Maker %d" % r["seed"]), (272, "Model", "Model "),
                               (315, "Author", "Artist %d  " % r["seed"]), (33432, "Copyright", "(c) %d" % r["seed"])]:
            extratags.append((tag, "s", 0, text, False))
            want[key] = text.strip()
        kw["description"] = "Description %d" % r["seed"]
        want["description"] = kw["description"]
    kw["extratags"] = extratags
    source = os.path.join(out, name + ("_src" if r["post"] else "") + ".tif")
    with tifffile.TiffWriter(source, byteorder=r["order"], bigtiff=r["bigtiff"]) as tif:
        tif.write(data, **kw)
        for p in range(1, r["pages"]):
            tif.write(values(rng, "u1", (max(1, h - p), w)), photometric="minisblack", metadata=None)
    final = os.path.join(out, name + ".tif")
    if r["post"]:
        args = ["tiffcp", "-c", r["post"]]
        if "tile" in r:
            args += ["-t", "-w", str(r["tile"][0]), "-l", str(r["tile"][1])]
        else:
            args += ["-r", str(r["rows"] if r["post"] != "jpeg" else 16 * -(-r["rows"] // 16))]
        subprocess.run(args + [source + ",0", final], check=True, capture_output=True)
    with tifffile.TiffFile(source) as t:
        page = t.pages[0]
        d = page.asarray()
        if page.planarconfig == 2 and d.ndim == 3:
            d = np.moveaxis(d, 0, -1)
    # What the loader keeps, as the final file holds it (tiffcp rewrites the
    # resolution and drops some tags).
    with tifffile.TiffFile(final) as t:
        tags = t.pages[0].tags
        unit_tag = tags.get("ResolutionUnit")
        res_unit = int(unit_tag.value) if unit_tag is not None else 2
        xr, yr = tags.get("XResolution"), tags.get("YResolution")
        res = [xr.value[0] / xr.value[1], yr.value[0] / yr.value[1]] if xr is not None and yr is not None else [72.0, 72.0]
        present = {tag.code for tag in tags.values()}
    keys = {"Make": 271, "Model": 272, "Author": 315, "Copyright": 33432, "description": 270, "xmp": 700,
            "iptc": 33723}
    want = {k: v for k, v in want.items() if keys[k] in present}
    icc = r.get("icc", "") if 34675 in present else ""
    tol = 0
    if r["post"] == "jpeg":
        plain = os.path.join(out, name + "_none.tif")
        subprocess.run(["tiffcp", "-c", "none", final, plain], check=True, capture_output=True)
        d = tifffile.imread(plain)
        tol = 8 if model == "rgb" else 2
    if d.dtype == np.int8 and r["dtype"] == "bool":
        d = d.astype(bool)
    plane, kind = plane_of(r, d, cmap)
    plane = orient(plane, r["orientation"])
    if kind == -3:
        np.asarray(plane, dtype="<f4").tofile(os.path.join(out, name + ".raw"))
    else:
        np.asarray(plane, dtype="<u2").tofile(os.path.join(out, name + ".raw"))
    case = dict(name=name, recipe=json.dumps(r, sort_keys=True), type=kind, colours=COLOURS[model],
                alpha=bool(r["extras"]), tolerance=tol, width=int(plane.shape[1]), height=int(plane.shape[0]),
                xres=res[0], yres=res[1], unit=res_unit if res_unit in (1, 2, 3) else 2,
                icc=icc, **want)
    refused = {"zstd": "Unsupported compression: 50000", "lzma": "Unsupported compression: LZMA"}
    if r["bigtiff"]:
        case = dict(name=name, recipe=case["recipe"], error="Bad File Format")
    elif r["post"] in refused:
        case = dict(name=name, recipe=case["recipe"], error=refused[r["post"]])
    return case


def draw_im(rng):
    """ImageMagick's packed depths: 1 to 16 bits, gray, RGB, CMYK or palette."""
    model = str(rng.choice(["gray", "gray", "rgb", "rgb", "cmyk", "palette"]))
    # ImageMagick writes 1-bit colour as gray.
    depth = int(rng.integers(1 if model == "gray" else 2, 17)) if model != "palette" else int(rng.choice([1, 2, 4, 8]))
    r = dict(writer="im", model=model, depth=depth, w=int(rng.integers(1, 41)), h=int(rng.integers(1, 31)),
             alpha=bool(model != "palette" and rng.random() < 0.35))
    if model == "gray" and depth in (1, 10, 12):
        # ImageMagick decodes their alpha inverted (10, 12: the files, unpacked
        # by hand, are right) or writes wrong gray (1).
        r["alpha"] = False
    r["alpha_kind"] = str(rng.choice(["unassociated", "unspecified"]))
    r["compression"] = str(rng.choice(["none", "lzw", "zip", "rle"]))
    r["interlace"] = str(rng.choice(["none", "plane"]))
    if model == "gray" and r["alpha"]:
        r["interlace"] = "none"  # ImageMagick misreads gray and alpha in separate planes, tifffile's too
    if rng.random() < 0.35:
        r["tile"] = [int(rng.choice([16, 32])), int(rng.choice([16, 32]))]
    else:
        r["rows"] = int(rng.integers(1, r["h"] + 1))
    r["endian"] = str(rng.choice(["LSB", "MSB"]))
    r["seed"] = int(rng.integers(0, 2 ** 31))
    return r


def make_im(name, r):
    rng = np.random.default_rng(r["seed"])
    h, w, model = r["h"], r["w"], r["model"]
    channels = {"gray": "gray", "rgb": "rgb", "cmyk": "cmyk", "palette": "rgb"}[model]
    if r["alpha"]:
        channels += "a"
    n = {"gray": 1, "rgb": 3, "cmyk": 4, "palette": 3}[model] + (1 if r["alpha"] else 0)
    source = os.path.join(out, name + ".in")
    levels = rng.integers(0, 65536, (h, w, n), dtype="<u2")
    if model == "palette":
        # Few colours, so that ImageMagick keeps them in a map.
        colours = rng.integers(0, 65536, (2 ** r["depth"], n), dtype="<u2")
        levels = colours[rng.integers(0, len(colours), (h, w))]
    levels.tofile(source)
    final = os.path.join(out, name + ".tif")
    args = ["convert", "-size", "%dx%d" % (w, h), "-depth", "16", "-endian", "LSB", channels + ":" + source]
    if model == "palette":
        args += ["-type", "Palette"]
    elif model == "gray":
        args += ["-type", "GrayscaleAlpha" if r["alpha"] else "Grayscale"]
    args += ["-depth", str(r["depth"]), "-compress", {"rle": "RLE"}.get(r["compression"], r["compression"]),
             "-interlace", r["interlace"], "-endian", r["endian"]]
    if r["alpha"]:
        args += ["-define", "tiff:alpha=" + r["alpha_kind"]]
    if "tile" in r:
        args += ["-define", "tiff:tile-geometry=%dx%d" % tuple(r["tile"])]
    else:
        args += ["-define", "tiff:rows-per-strip=%d" % r["rows"]]
    made = subprocess.run(args + [final], capture_output=True)
    if made.returncode != 0:
        raise ValueError(made.stderr.decode(errors="replace")[:200])
    with tifffile.TiffFile(final) as t:
        page = t.pages[0]
        bits, photometric = int(page.bitspersample), int(page.photometric)
        extras = len(page.extrasamples)
        spp = int(page.samplesperpixel)
    decoded = subprocess.run(["convert", final, "-depth", "16", "-endian", "LSB", channels + ":-"], check=True,
                             capture_output=True).stdout
    v16 = np.frombuffer(decoded, dtype="<u2").astype(np.int64).reshape(h, w, n)
    colours = {"gray": 1, "rgb": 3, "cmyk": 4, "palette": 3}[model]
    top = 255 if bits <= 8 else 65535
    if photometric == 3:
        plane = v16 if bits > 8 else v16 >> 8  # map entries as ImageMagick stored them
    else:
        most = 2 ** bits - 1
        # The N-bit values behind ImageMagick's 16-bit ones: it scales them by
        # 65535 / (2^N - 1) on some paths and shifts them on others.
        scaled = (v16 * most + 32767) // 65535
        shifted = v16 >> (16 - bits)
        stored = np.where((scaled * 65535 + most // 2) // most == v16, scaled, shifted)
        assert np.all(((stored * 65535 + most // 2) // most == v16) | (stored << (16 - bits) == v16)), name
        if photometric == 0:
            stored[..., 0] = most - stored[..., 0]
        if bits in (8, 16):
            plane = stored
        elif bits == 1:
            plane = stored * top
        else:
            plane = stored * top // most
        if photometric == 0:
            plane[..., 0] = top - plane[..., 0]
    alpha = bool(extras)
    if spp < (1 if photometric == 3 else colours) + extras or (photometric == 3) != (model == "palette"):
        raise ValueError("ImageMagick wrote %d samples, photometric %d: %s" % (spp, photometric, json.dumps(r)))
    np.asarray(plane[..., :colours + (1 if alpha else 0)], dtype="<u2").tofile(os.path.join(out, name + ".raw"))
    with tifffile.TiffFile(final) as t:
        tags = t.pages[0].tags
        xr, yr, unit_tag = tags.get("XResolution"), tags.get("YResolution"), tags.get("ResolutionUnit")
        res = [xr.value[0] / xr.value[1], yr.value[0] / yr.value[1]] if xr is not None and yr is not None else [72.0, 72.0]
        res_unit = int(unit_tag.value) if unit_tag is not None else 2
    return dict(name=name, recipe=json.dumps(r, sort_keys=True), type=-1 if bits <= 8 else -2, colours=colours,
                alpha=alpha, tolerance=0, width=w, height=h, xres=res[0], yres=res[1],
                unit=res_unit if res_unit in (1, 2, 3) else 2, icc="")


with open(os.path.join(out, "cases.jsonl"), "w") as manifest:
    for seed in sys.argv[2:]:
        rng = np.random.default_rng(int(seed))
        for i in range(5):
            name = "s%s_%d" % (seed, i)
            recipe = draw(rng) if i < 4 else draw_im(rng)
            try:
                case = make(name, recipe) if i < 4 else make_im(name, recipe)
            except (ValueError, NotImplementedError, KeyError, subprocess.CalledProcessError) as e:
                if os.environ.get("TIFF_RANDOM_STRICT", "1") == "1":
                    raise
                print("skipped", json.dumps(recipe, sort_keys=True), repr(e)[:200], file=sys.stderr)
                continue
            manifest.write(json.dumps(case) + "\n")
