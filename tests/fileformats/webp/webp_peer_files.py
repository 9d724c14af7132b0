#!/usr/bin/python3
"""WebP files of other writers for the reader's tests, from seeds: the
bitstreams come from cwebp (lossy, lossless, alpha by either ALPH method and
filter), or are raw ALPH chunks filtered here; the RIFF container is put
together here: simple or extended files, the VP8X flags right, left out or
set without their chunk, ICCP, EXIF (with or without the "Exif\\0\\0" prefix,
either byte order, an orientation), XMP, unknown chunks before and after the
image, odd sizes with their pad, a RIFF size one pad short, and animations
whose first frame sits somewhere on the canvas.
Each case <n>.webp has <n>.rgba, the R, G, B, A bytes the reader should give
(the first frame on a transparent canvas, turned upright by the EXIF
orientation), <n>.icc and <n>.xmp when the file holds them, and a line of
cases.json with what the metadata should read and whether webpmux and dwebp
take the file; dwebp's decode and exiftool's tags are checked here against
what the case says.
Usage: webp_peer_files.py <directory> <seed>..."""

import json
import os
import random
import struct
import subprocess
import sys

import numpy as np
from PIL import Image

out = sys.argv[1]
seeds = [int(s) for s in sys.argv[2:]]


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw).stdout


def chunk(fourcc, payload, pad=True):
    assert len(fourcc) == 4
    c = fourcc + struct.pack("<L", len(payload)) + payload
    return c + (b"\0" if pad and len(payload) % 2 else b"")


def chunks(data, at=12, end=None):
    """(fourcc, payload) of the chunks of a RIFF body."""
    end = len(data) if end is None else end
    found = []
    while at + 8 <= end:
        n = struct.unpack("<L", data[at + 4:at + 8])[0]
        found.append((data[at:at + 4], data[at + 8:at + 8 + n]))
        at += 8 + n + (n & 1)
    return found


def riff(body, extra=0):
    return b"RIFF" + struct.pack("<L", 4 + len(body) + extra) + b"WEBP" + body


def u24(v):
    return struct.pack("<L", v)[:3]


def vp8x(flags, w, h):
    return chunk(b"VP8X", bytes([flags, 0, 0, 0]) + u24(w - 1) + u24(h - 1))


ICC, ALPHA, EXIF, XMP, ANIM = 0x20, 0x10, 0x08, 0x04, 0x02


def pam(path):
    """The R, G, B, A bytes of a PAM file dwebp wrote."""
    data = open(path, "rb").read()
    head, at = {}, 3
    while True:
        end = data.index(b"\n", at)
        line = data[at:end].split()
        at = end + 1
        if line[0] == b"ENDHDR":
            break
        head[line[0]] = line[1]
    w, h = int(head[b"WIDTH"]), int(head[b"HEIGHT"])
    assert int(head[b"DEPTH"]) == 4
    return np.frombuffer(data[at:at + w * h * 4], np.uint8).reshape(h, w, 4)


def dwebp(path):
    target = path + ".pam"
    run(["dwebp", "-pam", path, "-o", target])
    a = pam(target)
    os.remove(target)
    return a


def picture(rng, w, h, alpha):
    """Smooth colours with a few edges and some noise; alpha of its own."""
    y, x = np.mgrid[0:h, 0:w]
    img = np.zeros((h, w, 4), np.uint8)
    img[..., 0] = (x * 255 // max(w, 1) + rng.randrange(256)) % 256
    img[..., 1] = (y * 255 // max(h, 1) + rng.randrange(256)) % 256
    img[..., 2] = np.where((x // 5 + y // 3) % 2 == 0, rng.randrange(256), rng.randrange(256))
    noise = np.random.default_rng(rng.randrange(1 << 30)).integers(0, 24, (h, w, 3))
    img[..., :3] = np.clip(img[..., :3].astype(int) + noise, 0, 255)
    if alpha == "none":
        img[..., 3] = 255
    elif alpha == "binary":
        img[..., 3] = np.where((x + 2 * y) % 7 < 3, 0, 255)
    else:
        img[..., 3] = (x * 37 + y * 11 + rng.randrange(256)) % 256
    return img


def cwebp(rng, img, name, lossless, alpha):
    """The image chunks cwebp writes for the picture: ALPH and VP8, or VP8L."""
    png = os.path.join(out, name + ".in.png")
    if alpha != "none":
        Image.fromarray(img, "RGBA").save(png)
    else:
        Image.fromarray(np.ascontiguousarray(img[..., :3]), "RGB").save(png)
    args = ["cwebp", "-quiet", "-m", str(rng.choice([0, 2, 4, 6])), "-q", str(rng.randrange(0, 101))]
    if lossless:
        args += ["-lossless"]
    if rng.random() < 0.5:
        args += ["-exact"]
    if alpha != "none" and not lossless:
        args += ["-alpha_method", str(rng.choice([0, 1])), "-alpha_filter", rng.choice(["none", "fast", "best"]),
                 "-alpha_q", str(rng.choice([100, 100, 50]))]
    target = os.path.join(out, name + ".cw.webp")
    run(args + [png, "-o", target])
    data = open(target, "rb").read()
    os.remove(png)
    os.remove(target)
    image = [(f, p) for f, p in chunks(data) if f in (b"ALPH", b"VP8 ", b"VP8L")]
    assert image, chunks(data)
    return image


def filtered_alpha(a, method):
    """A raw ALPH payload of the alpha plane under filter method 0 to 3."""
    a = a.astype(int)
    h, w = a.shape
    pred = np.zeros_like(a)
    for y in range(h):
        for x in range(w):
            if x == 0 and y == 0:
                p = 0
            elif y == 0:
                p = a[0, x - 1]
            elif x == 0:
                p = a[y - 1, 0]
            elif method == 1:
                p = a[y, x - 1]
            elif method == 2:
                p = a[y - 1, x]
            else:
                p = min(255, max(0, a[y, x - 1] + a[y - 1, x] - a[y - 1, x - 1]))
            pred[y, x] = p if method else 0
    return ((a - pred) % 256).astype(np.uint8).tobytes()


def s15(v):
    return struct.pack(">l", int(round(v * 65536)))


def icc_profile(description, gamma):
    """A small version 2 RGB display profile: primaries, white, one gamma."""
    def desc(text):
        a = text.encode("ascii") + b"\0"
        return b"desc\0\0\0\0" + struct.pack(">L", len(a)) + a + b"\0" * 8 + b"\0\0\0" + b"\0" * 67

    def xyz(x, y, z):
        return b"XYZ \0\0\0\0" + s15(x) + s15(y) + s15(z)

    curve = b"curv\0\0\0\0" + struct.pack(">LH", 1, int(gamma * 256)) + b"\0\0"
    tags = [(b"desc", desc(description)), (b"cprt", b"text\0\0\0\0No copyright\0"),
            (b"wtpt", xyz(0.9642, 1.0, 0.8249)), (b"rXYZ", xyz(0.4361, 0.2225, 0.0139)),
            (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)), (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)),
            (b"rTRC", curve), (b"gTRC", curve), (b"bTRC", curve)]
    at = 128 + 4 + 12 * len(tags)
    table, data = struct.pack(">L", len(tags)), b""
    for sig, body in tags:
        while (at + len(data)) % 4:
            data += b"\0"
        table += sig + struct.pack(">LL", at + len(data), len(body))
        data += body
    size = at + len(data)
    head = struct.pack(">L", size) + b"none" + struct.pack(">L", 0x02100000) + b"mntrRGB XYZ "
    head += struct.pack(">6H", 2020, 1, 2, 3, 4, 5) + b"acsp" + b"\0" * 24 + struct.pack(">L", 0)
    head += s15(0.9642) + s15(1.0) + s15(0.8249) + b"none" + b"\0" * 44
    assert len(head) == 128
    return head + table + data


def exif_block(rng, case):
    e = rng.choice(["<", ">"])
    make = "Maker%d" % rng.randrange(1000)
    model = "Model %d" % rng.randrange(1000)
    entries = [(271, 2, make.encode() + b"\0"), (272, 2, model.encode() + b"\0")]
    orientation = rng.choice([0, 1, 1, 3, 6, 8, 2, 4, 5, 7])
    if orientation:
        entries.append((274, 3, struct.pack(e + "H", orientation)))
    entries.sort()
    entries.append((34665, 4, None))
    head = (b"II" if e == "<" else b"MM") + struct.pack(e + "HL", 42, 8)
    ifd0_len = 2 + 12 * len(entries) + 4
    data_at = 8 + ifd0_len
    values, ifd = b"", struct.pack(e + "H", len(entries))
    exif_ifd_at = None
    for tag, typ, raw in entries:
        count = len(raw) if typ == 2 else 1
        if raw is None:
            ifd += struct.pack(e + "HHL", tag, typ, 1) + b"SLOT"
            continue
        if len(raw) <= 4:
            ifd += struct.pack(e + "HHL", tag, typ, count) + raw.ljust(4, b"\0")
        else:
            ifd += struct.pack(e + "HHL", tag, typ, count) + struct.pack(e + "L", data_at + len(values))
            values += raw + (b"\0" if len(raw) % 2 else b"")
    ifd += struct.pack(e + "L", 0)
    exif_ifd_at = data_at + len(values)
    ifd = ifd.replace(b"SLOT", struct.pack(e + "L", exif_ifd_at))
    date = "20%02d:0%d:1%d 12:34:56" % (rng.randrange(100), rng.randrange(1, 10), rng.randrange(10))
    sub = struct.pack(e + "H", 1) + struct.pack(e + "HHL", 36867, 2, 20) + struct.pack(e + "L", exif_ifd_at + 18)
    sub += struct.pack(e + "L", 0) + date.encode() + b"\0"
    block = head + ifd + values + sub
    case.update(make=make, model=model, date=date, orientation=orientation or 1, exif_order=e)
    return block


def xmp_packet(rng, case):
    body = ('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
            '<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">'
            '<dc:creator><rdf:Seq><rdf:li>Author %d</rdf:li></rdf:Seq></dc:creator>'
            '</rdf:Description></rdf:RDF></x:xmpmeta>' % rng.randrange(1000))
    case["author"] = "Author" + body.split("Author", 1)[1].split("<", 1)[0]
    if rng.random() < 0.5:
        packet = '<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>' + body + '<?xpacket end="w"?>'
    else:
        packet = rng.choice(["", "\ufeff"]) + body  # now and then after a byte-order mark
    pad = rng.choice(["", " ", "\n"])  # an odd length now and then
    return (packet + pad).encode("utf-8"), body.encode("utf-8")


def unknown(rng):
    return chunk(rng.choice([b"ZZZZ", b"abcd", b"UNKN"]), bytes(rng.randrange(256) for _ in range(rng.randrange(0, 7))))


def orient(a, o):
    """The picture as a viewer shows it under EXIF orientation o."""
    if o == 2:
        return a[:, ::-1]
    if o == 3:
        return a[::-1, ::-1]
    if o == 4:
        return a[::-1]
    if o == 5:
        return a.transpose(1, 0, 2)
    if o == 6:
        return a.transpose(1, 0, 2)[:, ::-1]
    if o == 7:
        return a.transpose(1, 0, 2)[::-1, ::-1]
    if o == 8:
        return a.transpose(1, 0, 2)[::-1]
    return a


def make_case(seed):
    rng = random.Random(seed)
    name = "s%d" % seed
    case = {"name": name, "seed": seed}
    w, h = rng.choice([(1, 1), (rng.randrange(1, 40), rng.randrange(1, 40)), (rng.randrange(1, 90), rng.randrange(1, 30))])
    kind = rng.choice(["lossy", "lossless", "lossy-alpha", "lossless-alpha", "raw-alpha", "animated"])
    case.update(kind=kind, size=[w, h])
    alpha = "none" if kind in ("lossy", "lossless") else rng.choice(["binary", "soft"])
    img = picture(rng, w, h, alpha)
    lossless = kind.startswith("lossless")
    notes = []

    frames = []
    if kind == "animated":
        cw, ch = w + 2 * rng.randrange(0, 4), h + 2 * rng.randrange(0, 4)
        for i in range(rng.choice([1, 2, 3])):
            fw, fh = rng.randrange(1, w + 1), rng.randrange(1, h + 1)
            fx, fy = 2 * rng.randrange(0, (cw - fw) // 2 + 1), 2 * rng.randrange(0, (ch - fh) // 2 + 1)
            fimg = picture(rng, fw, fh, rng.choice(["none", "soft"]))
            falpha = "soft" if (fimg[..., 3] != 255).any() else "none"
            frames.append((fx, fy, fw, fh, fimg, cwebp(rng, fimg, name + "f%d" % i, rng.random() < 0.5, falpha)))
        w, h = cw, ch
        case["size"] = [w, h]
        image_chunks = None
    elif kind == "raw-alpha":
        method = rng.randrange(4)
        pre = rng.randrange(2)
        vp8 = [c for c in cwebp(rng, img, name, False, "none") if c[0] == b"VP8 "]
        image_chunks = [(b"ALPH", bytes([method << 2 | pre << 4]) + filtered_alpha(img[..., 3], method))] + vp8
        notes.append("alph filter %d" % method)
    else:
        image_chunks = cwebp(rng, img, name, lossless, alpha)

    has_alph = image_chunks is not None and any(f == b"ALPH" for f, _ in image_chunks)
    # Metadata: only an extended file holds it.
    icc = rng.random() < 0.35
    profile_name = "Peer RGB %d" % seed
    profile = icc_profile(profile_name, rng.choice([1.8, 2.2, 2.4]))
    exif = rng.random() < 0.5
    xmp = rng.random() < 0.35
    unknowns = rng.random() < 0.3
    simple = kind in ("lossy", "lossless") and not (icc or exif or xmp or unknowns) and rng.random() < 0.7
    body = b""
    if simple:
        body = b"".join(chunk(f, p) for f, p in image_chunks)
        case["layout"] = "simple"
    else:
        flags = (ICC if icc else 0) | (EXIF if exif else 0) | (XMP if xmp else 0)
        if kind == "animated":
            flags |= ANIM | ALPHA
        elif has_alph or (lossless and alpha != "none"):
            flags |= ALPHA
        # Flags that disagree with the chunks, as some writers leave them:
        # one left out, or one set without its chunk (never the animation's).
        quirk = rng.choice(["", "", "", "drop", "extra"])
        if quirk == "drop":
            bit = rng.choice([b for b in (ICC, ALPHA, EXIF, XMP) if flags & b] or [0])
            if bit == ALPHA and kind == "animated":
                bit = 0
            flags &= ~bit
            if bit:
                notes.append("flag %02x left out" % bit)
        elif quirk == "extra":
            bit = rng.choice([b for b in (ICC, ALPHA, EXIF, XMP) if not flags & b] or [0])
            flags |= bit
            if bit:
                notes.append("flag %02x without chunk" % bit)
        case["flags"] = flags
        # Now and then a canvas that is not the still picture's size.
        cw, ch = w, h
        if kind != "animated" and rng.random() < 0.05:
            cw, ch = w + rng.choice([-1, 1, 7]) if w > 1 else w + 1, h
            notes.append("canvas %dx%d" % (cw, ch))
        body += vp8x(flags, cw, ch)
        if icc:
            body += chunk(b"ICCP", profile)
        if unknowns and rng.random() < 0.5:
            body += unknown(rng)
            notes.append("unknown before")
        if kind == "animated":
            body += chunk(b"ANIM", struct.pack("<LH", rng.randrange(1 << 32), rng.randrange(3)))
            for fx, fy, fw, fh, fimg, fchunks in frames:
                head = u24(fx // 2) + u24(fy // 2) + u24(fw - 1) + u24(fh - 1) + u24(rng.randrange(1, 500))
                head += bytes([rng.randrange(4)])
                body += chunk(b"ANMF", head + b"".join(chunk(f, p) for f, p in fchunks))
        else:
            body += b"".join(chunk(f, p) for f, p in image_chunks)
        if unknowns and rng.random() < 0.7:
            body += unknown(rng)
            notes.append("unknown after")
        if exif:
            block = exif_block(rng, case)
            if rng.random() < 0.4:
                block = b"Exif\0\0" + block
                notes.append("exif prefix")
            body += chunk(b"EXIF", block)
        if xmp:
            packet, element = xmp_packet(rng, case)
            body += chunk(b"XMP ", packet)
            open(os.path.join(out, name + ".xmp"), "wb").write(element)
        case["layout"] = "extended"
    if icc:
        case["icc"] = profile_name
    # A RIFF size that leaves out the last chunk's pad byte, or counts one
    # the file leaves out.
    extra = 0
    last = chunks(riff(body))[-1][1]
    if len(last) % 2 and rng.random() < 0.3:
        if rng.random() < 0.5:
            extra = -1
            notes.append("riff size short of the pad")
        else:
            body = body[:-1]
            notes.append("last pad left out")
    data = riff(body, extra)
    path = os.path.join(out, name + ".webp")
    open(path, "wb").write(data)

    # What the reader should give: dwebp's decode of the bitstream alone.
    if kind == "animated":
        canvas = np.zeros((h, w, 4), np.uint8)
        fx, fy, fw, fh, fimg, fchunks = frames[0]
        single = os.path.join(out, name + ".frame.webp")
        fl = ALPHA if any(f == b"ALPH" for f, _ in fchunks) else 0
        open(single, "wb").write(riff((vp8x(fl, fw, fh) if fl else b"") + b"".join(chunk(f, p) for f, p in fchunks)))
        canvas[fy:fy + fh, fx:fx + fw] = dwebp(single)
        os.remove(single)
        expected = canvas
        case["frames"] = len(frames)
    else:
        single = os.path.join(out, name + ".plain.webp")
        fl = ALPHA if has_alph else 0
        open(single, "wb").write(riff((vp8x(fl, w, h) if fl else b"") + b"".join(chunk(f, p) for f, p in image_chunks)))
        expected = dwebp(single)
        os.remove(single)
        if kind == "raw-alpha":
            assert (expected[..., 3] == img[..., 3]).all(), "dwebp reads the filtered alpha otherwise"
        if lossless:
            assert (expected == img).all() or alpha != "none" and \
                (expected[..., 3] == img[..., 3]).all(), "cwebp -lossless changed the picture"
    expected = orient(expected, case.get("orientation", 1))
    case["shown"] = [expected.shape[1], expected.shape[0]]
    open(os.path.join(out, name + ".rgba"), "wb").write(np.ascontiguousarray(expected).tobytes())
    case["notes"] = notes

    # The peers: webpmux and dwebp take the file as it is.
    info = subprocess.run(["webpmux", "-info", path], capture_output=True, text=True)
    case["webpmux"] = info.returncode == 0
    dec = subprocess.run(["dwebp", "-pam", path, "-o", path + ".pam"], capture_output=True)
    case["dwebp"] = dec.returncode == 0
    # What must load: what dwebp decodes, and animations (which it leaves
    # to the demuxer).
    case["must_load"] = case["dwebp"] or kind == "animated"
    case["alpha"] = bool(expected[..., 3].min() < 255) if kind == "animated" else has_alph or \
        (lossless and bool((img[..., 3] != 255).any()))
    if case["dwebp"] and kind != "animated":
        got = pam(path + ".pam")
        assert (orient(got, case.get("orientation", 1)) == expected).all(), "dwebp decodes the file otherwise"
    if os.path.exists(path + ".pam"):
        os.remove(path + ".pam")
    return case


cases = [make_case(s) for s in seeds]
# exiftool reads what the model says the chunks hold.
tags = json.loads(run(["exiftool", "-j", "-n", "-G1", "-Make", "-Model", "-Orientation", "-DateTimeOriginal",
                       "-Creator", "-ProfileDescription", "-ImageWidth", "-ImageHeight"] +
                      [os.path.join(out, c["name"] + ".webp") for c in cases]))
for c, t in zip(cases, tags):
    if "last pad left out" in c["notes"]:
        continue  # exiftool wants the pad of the last chunk
    if "make" in c:
        assert t.get("IFD0:Make") == c["make"], (c, t)
        assert t.get("ExifIFD:DateTimeOriginal") == c["date"], (c, t)
        if c["orientation"] != 1:
            assert t.get("IFD0:Orientation") == c["orientation"], (c, t)
    if "author" in c:
        assert t.get("XMP-dc:Creator") == c["author"], (c, t)
    if c.get("icc"):
        assert t.get("ICC_Profile:ProfileDescription") == c["icc"], (c, t)
json.dump(cases, open(os.path.join(out, "cases.json"), "w"), indent=1)
