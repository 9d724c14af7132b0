#!/usr/bin/python3
"""JPEG files of other writers for the reader's tests, from seeds: cjpeg's
layouts (sampling, progressive, arithmetic, restarts, optimised tables,
grey), ImageMagick's CMYK and YCCK, with APP segments written here (Exif in either
byte order with thumbnail, GPS, interoperability and maker-note
directories, ICC profiles in chunks, XMP with its extension, IPTC among
other Photoshop resources, comments, JFIF extensions, an MPF index with a
second picture after the end) anywhere before the scan, and the JFIF and
Adobe markers edited or left out.
Each case <n>.jpg has <n>.raw, the samples the reader should give: djpeg's
decode turned upright by the Exif orientation (for CMYK djpeg's RGB, which
is stored C x stored K / 255), and a line of cases.json with what the
metadata should read.
Usage: jpeg_peer_files.py <directory> <profile.icc> <seed>..."""

import json
import os
import struct
import subprocess
import sys

import numpy as np

out = sys.argv[1]
big_profile = open(sys.argv[2], "rb").read()
seeds = [int(s) for s in sys.argv[3:]]
XMP_ID = b"http://ns.adobe.com/xap/1.0/\0"
EXT_ID = b"http://ns.adobe.com/xmp/extension/\0"


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw).stdout


def segment(code, payload):
    assert len(payload) + 2 <= 0xFFFF
    return bytes([0xFF, code]) + struct.pack(">H", len(payload) + 2) + payload


def split_segments(data):
    """(code, payload) of the header segments, and the rest from SOS on."""
    at, segs = 2, []
    while data[at + 1] != 0xDA:
        code = data[at + 1]
        n = struct.unpack(">H", data[at + 2:at + 4])[0]
        segs.append((code, data[at + 4:at + 2 + n]))
        at += 2 + n
    return segs, data[at:]


def join(segs, rest):
    return b"\xFF\xD8" + b"".join(segment(c, p) for c, p in segs) + rest


# Exif ------------------------------------------------------------------

TYPES = {"B": (1, 1), "A": (2, 1), "S": (3, 2), "L": (4, 4), "R": (5, 8), "U": (7, 1), "SR": (10, 8)}


def ifd_bytes(e, entries, start, next_offset, offsets):
    """An IFD at start: entries (tag, type, values) where values is bytes, a
    list of numbers, or ('ifd', name) / ('blob', name) for offsets; in the
    order given (writers do not all sort them)."""
    head = struct.pack(e + "H", len(entries))
    data = b""
    data_at = start + 2 + 12 * len(entries) + 4
    for tag, typ, values in entries:
        code, size = TYPES[typ]
        if isinstance(values, tuple):
            count, raw = 1, struct.pack(e + "L", offsets[values[1]])
        elif isinstance(values, bytes):
            count, raw = len(values), values
        else:
            count = len(values) // 2 if typ in ("R", "SR") else len(values)
            fmt = {"B": "B", "S": "H", "L": "L", "R": "L", "SR": "l"}[typ]
            raw = struct.pack(e + fmt * len(values), *values)
        if len(raw) <= 4:
            value = raw.ljust(4, b"\0")
        else:
            value = struct.pack(e + "L", data_at + len(data))
            data += raw + (b"\0" if len(raw) % 2 else b"")
        head += struct.pack(e + "HHL", tag, code, count) + value
    return head + struct.pack(e + "L", next_offset) + data


def tiff(e, ifds, blobs):
    """ifds: list of (name, entries), IFD0 first; 'IFD1' becomes IFD0's next.
    blobs: name -> bytes placed after the directories."""
    def size(entries):
        n = 2 + 12 * len(entries) + 4
        for _, typ, values in entries:
            if isinstance(values, tuple):
                continue
            raw = len(values) if isinstance(values, bytes) else \
                (8 * (len(values) // 2) if typ in ("R", "SR") else TYPES[typ][1] * len(values))
            if raw > 4:
                n += raw + raw % 2
        return n
    offsets, at = {}, 8
    for name, entries in ifds:
        offsets[name] = at
        at += size(entries)
    for name, blob in blobs.items():
        offsets[name] = at
        at += len(blob) + len(blob) % 2
    body = (b"II" if e == "<" else b"MM") + struct.pack(e + "HL", 42, 8)
    for name, entries in ifds:
        nxt = offsets["IFD1"] if name == "IFD0" and "IFD1" in offsets else 0
        body += ifd_bytes(e, entries, offsets[name], nxt, offsets)
    for name, blob in blobs.items():
        body += blob + (b"\0" if len(blob) % 2 else b"")
    return body


def exif_block(rng, orientation, thumb, res):
    e = "<" if rng.random() < 0.5 else ">"
    make = "Maker %d" % rng.integers(1000)
    model = " Model %d " % rng.integers(1000)
    # Some writers leave the NUL off a text or give the orientation as LONG.
    nul = b"\0" if rng.random() < 0.8 else b""
    ifd0 = [(0x10F, "A", make.encode() + nul), (0x110, "A", model.encode() + nul),
            (0x112, "S" if rng.random() < 0.8 else "L", [orientation]), (0x8769, "L", ("ifd", "EXIF"))]
    if res:
        ifd0 += [(0x11A, "R", [res[0] * res[3], res[3]]), (0x11B, "R", [res[1] * res[3], res[3]]),
                 (0x128, "S", [res[2]])]
    exif = [(0x9003, "A", b"2021:03:04 05:06:07\0"), (0x829A, "R", [1, 250]),
            (0x9204, "SR", [-1, 3]), (0xA001, "S", [1])]
    ifds = [("IFD0", ifd0), ("EXIF", exif)]
    blobs = {}
    if rng.random() < 0.5:
        exif.append((0xA005, "L", ("ifd", "INTEROP")))
        ifds.append(("INTEROP", [(0x0001, "A", b"R98\0"), (0x0002, "U", b"0100")]))
    if rng.random() < 0.5:
        ifd0.append((0x8825, "L", ("ifd", "GPS")))
        ifds.append(("GPS", [(0x0000, "B", [2, 3, 0, 0]), (0x0001, "A", b"N\0"),
                             (0x0002, "R", [48, 1, 51, 1, 2400, 100]), (0x0003, "A", b"E\0"),
                             (0x0004, "R", [2, 1, 21, 1, 0, 1])]))
    if rng.random() < 0.5:
        # A maker note holding a directory of its own, its offsets counted
        # from the start of the TIFF structure as many cameras do.
        note = b"ACME\0\0" + struct.pack(e + "H", 1) + struct.pack(e + "HHL", 1, 2, 4) + b"abc\0" + b"\0" * 4
        exif.append((0x927C, "U", note))
    if thumb is not None:
        ifds.append(("IFD1", [(0x103, "S", [6]), (0x11A, "R", [72, 1]), (0x11B, "R", [72, 1]),
                              (0x128, "S", [2]), (0x201, "L", ("blob", "THUMB")),
                              (0x202, "L", [len(thumb)])]))
        blobs["THUMB"] = thumb
    if rng.random() < 0.8:
        for _, entries in ifds:
            entries.sort(key=lambda t: t[0])
    return tiff(e, ifds, blobs), make.strip(), model.strip()


# Other segments ---------------------------------------------------------

def icc_segments(rng, profile):
    """Chunks of a random size, sometimes in a shuffled order."""
    most = 65519
    size = int(rng.choice([most, 60000, int(rng.integers(-(-len(profile) // 255) + 200, most))]))
    parts = [profile[i:i + size] for i in range(0, len(profile), size)]
    order = list(range(len(parts)))
    if rng.random() < 0.4:
        rng.shuffle(order)
    return [b"ICC_PROFILE\0" + bytes([i + 1, len(parts)]) + parts[i] for i in order]


def xmp_packet(title, extra=b""):
    return (b'<?xpacket begin="\xef\xbb\xbf" id="W5M0MpCehiHzreSzNTczkc9d"?>'
            b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
            b'<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"'
            b' xmlns:xmpNote="http://ns.adobe.com/xmp/note/"' + extra + b'><dc:title><rdf:Alt>'
            b'<rdf:li xml:lang="x-default">' + title + b'</rdf:li></rdf:Alt></dc:title></rdf:Description>'
            b'</rdf:RDF></x:xmpmeta><?xpacket end="w"?>')


def xmp_segments(rng, title):
    if rng.random() < 0.5:
        packet = xmp_packet(title)
        return [XMP_ID + packet], packet, b""
    import hashlib
    ext = (b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
           b'<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:description><rdf:Alt>'
           b'<rdf:li xml:lang="x-default">' + b"long " * int(rng.integers(100, 30000)) +
           b'</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>')
    guid = hashlib.md5(ext).hexdigest().upper().encode()
    packet = xmp_packet(title, b' xmpNote:HasExtendedXMP="' + guid + b'"')
    step = int(rng.integers(1000, 65400))
    parts = [EXT_ID + guid + struct.pack(">LL", len(ext), i) + ext[i:i + step] for i in range(0, len(ext), step)]
    if rng.random() < 0.5:
        rng.shuffle(parts)
    return [XMP_ID + packet] + parts, packet, ext


def iptc_segment(rng, caption):
    record = b"\x1c\x01\x5a\x00\x03\x1b\x25\x47"  # coded character set: UTF-8
    record += b"\x1c\x02\x00\x00\x02\x00\x04"
    record += b"\x1c\x02\x78" + struct.pack(">H", len(caption)) + caption

    def resource(rid, data, name=b""):
        pascal = bytes([len(name)]) + name
        pascal += b"\0" * (len(pascal) % 2)
        return b"8BIM" + struct.pack(">H", rid) + pascal + struct.pack(">L", len(data)) + data + b"\0" * (len(data) % 2)
    resources = []
    if rng.random() < 0.5:
        resources.append(resource(0x03ED, struct.pack(">LHHLHH", 300 << 16, 1, 1, 300 << 16, 1, 1)))
    if rng.random() < 0.3:
        resources.append(resource(0x0425, bytes(range(16)), b"md5"))
    resources.append(resource(0x0404, record, b"iptc"[:int(rng.integers(0, 5))]))
    return b"Photoshop 3.0\0" + b"".join(resources)


# Cases ------------------------------------------------------------------

def upright(a, orientation):
    """The stored rows turned as the Exif orientation says they are shown."""
    return {1: lambda m: m, 2: lambda m: m[:, ::-1], 3: lambda m: m[::-1, ::-1], 4: lambda m: m[::-1],
            5: lambda m: m.transpose(1, 0, 2), 6: lambda m: m[::-1].transpose(1, 0, 2),
            7: lambda m: m[::-1, ::-1].transpose(1, 0, 2), 8: lambda m: m[:, ::-1].transpose(1, 0, 2)}[orientation](a)


def read_pnm(data):
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    w, h = int(fields[1]), int(fields[2])
    c = 1 if fields[0] == b"P5" else 3
    return np.frombuffer(data[at + 1:], np.uint8).reshape(h, w, c)


def make_case(seed, index, lines):
    rng = np.random.default_rng(seed * 1000 + index)
    name = "%d_%d" % (seed, index)
    base = os.path.join(out, name)
    w, h = int(rng.integers(1, 90)), int(rng.integers(1, 70))
    yy, xx = np.mgrid[0:h, 0:w]
    img = np.stack([(xx * 7 + yy * 3) % 256, (xx * 2 + yy * 9 + 80) % 256, (xx * yy) % 256], -1)
    img = np.clip(img + rng.integers(-20, 21, img.shape), 0, 255).astype(np.uint8)
    kind = rng.choice(["rgb", "rgb", "rgb", "gray", "cmyk"])
    case = {"name": name, "kind": str(kind)}
    if kind == "cmyk":
        ppm = base + ".ppm"
        open(ppm, "wb").write(b"P6\n%d %d\n255\n" % (w, h) + img.tobytes())
        opts = ["-quality", str(int(rng.integers(50, 100)))]
        if rng.random() < 0.3:
            opts += ["-interlace", "JPEG"]
        if rng.random() < 0.4:
            opts += ["-define", "jpeg:colorspace=5"]  # YCCK, Adobe transform 2
        run(["convert", ppm, "-colorspace", "CMYK"] + opts + [base + ".jpg"])
        os.remove(ppm)
    else:
        pnm = base + (".pgm" if kind == "gray" else ".ppm")
        data = img[..., 0] if kind == "gray" else img
        open(pnm, "wb").write(b"%s\n%d %d\n255\n" % (b"P5" if kind == "gray" else b"P6", w, h) + data.tobytes())
        opts = ["-quality", str(int(rng.integers(30, 101)))]
        if kind == "rgb":
            opts += ["-sample", str(rng.choice(["1x1", "2x1", "1x2", "2x2", "4x1", "1x4", "4x2", "2x4", "3x1",
                                                "1x1,2x2,1x1", "2x2,1x2,2x1"]))]
            if rng.random() < 0.2:
                opts += ["-rgb"]
        if rng.random() < 0.3:
            opts += ["-progressive"]
        if rng.random() < 0.2:
            opts += ["-arithmetic"]
        elif rng.random() < 0.4:
            opts += ["-optimize"]
        if rng.random() < 0.3:
            opts += ["-restart", str(rng.choice(["1", "3", "1B", "5B"]))]
        run(["cjpeg"] + opts + ["-outfile", base + ".jpg", pnm])
        os.remove(pnm)
    case["layout"] = " ".join(opts)
    data = open(base + ".jpg", "rb").read()
    segs, rest = split_segments(data)

    # JFIF: kept, edited or removed; Adobe: its transform edited or removed.
    resolution = [72.0, 72.0, 2]
    jfif = [(c, p) for c, p in segs if c == 0xE0 and p[:5] == b"JFIF\0"]
    segs = [(c, p) for c, p in segs if not (c == 0xE0 and p[:5] == b"JFIF\0")]
    roll = rng.random()
    if jfif and roll < 0.7:
        p = bytearray(jfif[0][1])
        if roll < 0.4:
            p[7] = int(rng.choice([0, 1, 2, 3]))
            struct.pack_into(">HH", p, 8, int(rng.choice([0, 1, 72, 300, 65535])), int(rng.choice([0, 1, 96, 118])))
        unit, xd, yd = p[7], *struct.unpack(">HH", p[8:12])
        if unit in (1, 2) and xd and yd:
            resolution = [float(xd), float(yd), 2 if unit == 1 else 3]
        segs.insert(0, (0xE0, bytes(p)))
    adobe = [i for i, (c, p) in enumerate(segs) if c == 0xEE and p[:5] == b"Adobe"]
    if adobe and kind == "cmyk" and rng.random() < 0.3:
        del segs[adobe[0]]
    case["jfif_resolution"] = resolution
    if kind == "rgb" and not adobe and rng.random() < 0.2:
        # As other writers mark RGB or YCbCr: the transform says which.
        segs.append((0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0 if "-rgb" in opts else 1)))

    orientation = int(rng.integers(1, 9)) if rng.random() < 0.8 else 1
    case["orientation"] = orientation
    extra = []
    if rng.random() < 0.75:
        thumb = None
        if rng.random() < 0.6:
            tw, th = (int(rng.integers(8, 300)), int(rng.integers(8, 300)))
            v = int(rng.integers(256))
            colour = [v, 255 - v, 128]
            t = np.tile(np.array(colour, np.uint8), (th, tw, 1))
            thumb = run(["cjpeg", "-quality", "95"], input=b"P6\n%d %d\n255\n" % (tw, th) + t.tobytes())
            case["thumbnail"] = [tw, th]
            case["thumbnail_colour"] = colour
        exif_res = None
        if rng.random() < 0.5:
            exif_res = (int(rng.integers(1, 1000)), int(rng.integers(1, 1000)), int(rng.choice([1, 2, 3])),
                        int(rng.choice([1, 10, 100])))
        block, make, model = exif_block(rng, orientation, thumb, exif_res)
        case.update(make=make, model=model)
        if exif_res and exif_res[2] in (2, 3):
            resolution = [float(exif_res[0]), float(exif_res[1]), exif_res[2]]
            case["exif_resolution"] = resolution
        extra.append((0xE1, b"Exif\0\0" + block))
    else:
        case["orientation"] = orientation = 1
    case["resolution"] = resolution
    if rng.random() < 0.5:
        profile = big_profile if kind == "cmyk" else open(
            "/usr/share/color/argyll/ref/sRGB.icm" if kind != "gray" else "/usr/share/color/icc/Gray.icc", "rb").read()
        case["profile"] = len(profile)
        open(base + ".icc", "wb").write(profile)
        extra += [(0xE2, s) for s in icc_segments(rng, profile)]
    if rng.random() < 0.5:
        title = ("Title %d \u00e9" % index).encode()
        xsegs, packet, ext = xmp_segments(rng, title)
        extra += [(0xE1, s) for s in xsegs]
        open(base + ".xmp", "wb").write(packet)
        if ext:
            open(base + ".xmpext", "wb").write(ext)
    if rng.random() < 0.5:
        caption = ("Caption %d \u00fc" % index).encode()
        extra.append((0xED, iptc_segment(rng, caption)))
        case["caption"] = caption.decode()
    if rng.random() < 0.3:
        case["comment"] = "comment %d" % index
        extra.append((0xFE, case["comment"].encode()))
    if rng.random() < 0.2:
        # A JFIF extension with a thumbnail of three-byte pixels.
        extra.append((0xE0, b"JFXX\0\x13\x02\x01" + bytes(6)))
    trailer = b""
    if rng.random() < 0.2:
        # A phone's second picture: an MPF index and a JPEG after the end.
        trailer = run(["cjpeg", "-quality", "50"], input=b"P5\n8 8\n255\n" + bytes(64))
        extra.append((0xE2, b"MPF\0II*\0" + struct.pack("<LH", 8, 0) + bytes(4)))
    # Other writers order their segments freely, after JFIF.
    # Cameras may put their Exif segment before JFIF.
    keep = 1 if segs and segs[0][0] == 0xE0 and rng.random() < 0.8 else 0
    order = list(range(len(extra)))
    if rng.random() < 0.5:
        rng.shuffle(order)
    if rng.random() < 0.3:
        # APP segments and comments may come among the tables too.
        for i in order:
            segs.insert(int(rng.integers(keep, len(segs) + 1)), extra[i])
    else:
        segs = segs[:keep] + [extra[i] for i in order] + segs[keep:]
    data = join(segs, rest) + trailer
    open(base + ".jpg", "wb").write(data)

    decoded = read_pnm(run(["djpeg", "-pnm", base + ".jpg"]))
    upright(decoded, orientation).tofile(base + ".raw")
    case["size"] = [int(decoded.shape[1]), int(decoded.shape[0])]
    lines.append(case)


lines = []
for seed in seeds:
    for index in range(12):
        make_case(seed, index, lines)
with open(os.path.join(out, "cases.json"), "w") as f:
    json.dump(lines, f)
