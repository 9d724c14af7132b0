#!/usr/bin/python3
"""BMP and TGA files in the layouts other writers make, put together byte by
byte from the formats' published rules (not by any decoder), each beside
the pixels its own model says it holds.

For every case <name>.bmp or <name>.tga, <name>.rgba (8-bit red, green,
blue, alpha, top row first) and one line of cases.jsonl: name, recipe
(the draw, printable as a failure's key), width, height, gray (the loader
should give a grey plane), bottomup (the file's first row is the bottom
one) and what Pillow should agree on ("rgba", "rgb" or "" where it reads
the layout otherwise).

Where the model follows a choice of ours rather than one of the format's:
a 32-bit BMP without masks keeps its fourth bytes as alpha, and one whose
alpha comes out 0 everywhere is opaque; a 32-bit TGA keeps its alpha
whatever the descriptor and extension area say; the top bit of a 16-bit
TGA pixel is alpha when the descriptor counts an alpha bit.

The recipe also lists the run-length codes a BMP drew.

Usage: raster_layout_files.py [--check] <directory> <seed> [<seed> ...]
--check also decodes every file with Pillow and fails on a disagreement."""

import json
import os
import struct
import sys

import numpy as np

PER_SEED = 12


def replicate(v, bits):
    """A field of bits bits widened to 8 by repeating its pattern."""
    if bits >= 8:
        return v >> (bits - 8)
    out = 0
    for i in range(8):
        out = (out << 1) | ((v >> (bits - 1 - i % bits)) & 1)
    return out


def rand_palette(rng, n, grey=False):
    if grey:
        g = rng.integers(0, 256, n)
        return np.stack([g, g, g], 1).astype(np.uint8)
    return rng.integers(0, 256, (n, 3)).astype(np.uint8)


def runny(rng, w, h, top):
    """Values below top, in runs so that run-length codes have something to do."""
    flat = []
    while len(flat) < w * h:
        flat += [int(rng.integers(0, top))] * int(rng.choice([1, 1, 2, 3, 5, 9, 40]))
    return np.array(flat[:w * h], dtype=np.int64).reshape(h, w)


# ----------------------------------------------------------------- BMP

def field_masks(rng, bits, alpha):
    """A red, green, blue (and alpha) mask set of contiguous, disjoint fields."""
    named16 = [(0x7C00, 0x3E0, 0x1F, 0), (0xF800, 0x7E0, 0x1F, 0), (0x7C00, 0x3E0, 0x1F, 0x8000),
               (0xF00, 0xF0, 0xF, 0xF000), (0xF000, 0xF00, 0xF0, 0xF), (0x1F, 0x3E0, 0x7C00, 0)]
    named32 = [(0xFF0000, 0xFF00, 0xFF, 0), (0xFF0000, 0xFF00, 0xFF, 0xFF000000),
               (0xFF, 0xFF00, 0xFF0000, 0xFF000000), (0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000),
               (0xFF000000, 0xFF0000, 0xFF00, 0xFF), (0x3FF, 0xFFC00, 0x3FF00000, 0)]
    if rng.random() < 0.6:
        m = list((named16 if bits == 16 else named32)[int(rng.integers(0, 6))])
    else:
        # Random widths in a random order, packed with random holes.
        order = list(rng.permutation(4 if alpha else 3))
        widths = [int(rng.integers(1, 9 if bits == 16 else 13)) for _ in order]
        while sum(widths) > bits:
            widths[int(np.argmax(widths))] -= 1
        holes = rng.multinomial(bits - sum(widths), [1 / (len(order) + 1)] * (len(order) + 1))
        m = [0, 0, 0, 0]
        at = int(holes[0])
        for c, wd, hole in zip(order, widths, holes[1:]):
            m[c] = ((1 << wd) - 1) << at
            at += wd + int(hole)
    if not alpha:
        m[3] = 0
    return m


def draw_bmp(rng):
    header = int(rng.choice([12, 40, 40, 40, 52, 56, 64, 108, 124]))
    if header in (12, 64):
        bits = int(rng.choice([1, 4, 8, 24]))
    else:
        bits = int(rng.choice([1, 4, 8, 8, 16, 24, 32, 16, 32]))
    r = dict(fmt="bmp", header=header, bits=bits, w=int(rng.integers(1, 38)), h=int(rng.integers(1, 24)))
    comp = 0
    if header != 12:
        if bits == 8 and rng.random() < 0.5:
            comp = 1
        elif bits == 4 and rng.random() < 0.5:
            comp = 2
        elif bits in (16, 32) and header != 64 and rng.random() < 0.6:
            comp = 3
    r["comp"] = comp
    r["topdown"] = header != 12 and comp in (0, 3) and bool(rng.random() < 0.3)
    if bits <= 8:
        full = 1 << bits
        n = full if header == 12 or rng.random() < 0.5 else int(rng.integers(1, full + 1))
        r["colors"] = n
        r["used"] = 0 if n == full and rng.random() < 0.6 else n
        r["grey"] = bits == 8 and n == 256 and bool(rng.random() < 0.4)
    if comp == 3:
        r["masks"] = field_masks(rng, bits, alpha=header >= 56)
    r["gap"] = int(rng.choice([0, 0, 0, 2, 7, 16]))
    r["sizeimage"] = bool(rng.random() < 0.5)
    r["alpha"] = str(rng.choice(["zero", "noise", "full"]))
    r["junkbits"] = bool(rng.random() < 0.3)
    r["tail"] = int(rng.choice([0, 0, 5]))
    return r


def rle_rows(rng, idx, bits, w):
    """Codes for the index rows (file order) and the indices they leave:
    encoded and absolute runs, deltas, early ends of line and an early end
    of the bitmap; what the codes skip is index 0."""
    h = idx.shape[0]
    left = np.zeros_like(idx)
    out = bytearray()
    y = 0
    x = 0
    events = set()
    while y < h:
        row = idx[y]
        if x >= w:
            # The last row may end with the end of the bitmap alone, or the
            # data with the last pixel.
            last = rng.random() if y + 1 == h else 0.0
            if last < 0.5:
                out += b"\0\0"
            if last > 0.8:
                events.add("no end")
                return bytes(out), left, sorted(events)
            y += 1
            x = 0
            continue
        p = rng.random()
        if p < 0.03 and y + 1 < h:
            out += b"\0\0"  # end of line early
            events.add("empty row" if x == 0 else "early end of line")
            y += 1
            x = 0
            continue
        if p < 0.05 and y >= h // 2 and h > 1:
            events.add("early end")
            break
        if p < 0.09:
            dx = int(rng.integers(0, min(w - x, 256)))
            dy = int(rng.integers(0, min(h - y, 4)))
            if dy == 0 and dx == 0:
                dx = 0 if x + 1 >= w else 1
            if dx or dy:
                out += bytes([0, 2, dx, dy])
                events.add("delta")
                x += dx
                y += dy
                continue
        # A run of one value (RLE4: one pair of nibbles) or a literal run.
        k = 1
        if bits == 8:
            while x + k < w and row[x + k] == row[x] and k < 255:
                k += 1
        else:
            while x + k < w and row[x + k] == row[x + (k & 1)] and k < 255:
                k += 1
        if k >= (2 if bits == 8 else 3) or w - x < 3 or rng.random() < 0.3:
            if bits == 8:
                out += bytes([k, int(row[x])])
            else:
                hi = int(row[x])
                lo = int(row[x + 1]) if k > 1 else int(rng.integers(0, 16))
                out += bytes([k, hi << 4 | lo])
            left[y, x:x + k] = row[x:x + k]
            x += k
            continue
        n = int(rng.integers(3, min(w - x, 255) + 1))
        vals = [int(v) for v in row[x:x + n]]
        out += bytes([0, n])
        events.add("odd absolute" if n & 1 else "absolute")
        if bits == 8:
            lit = bytes(vals)
        else:
            vals2 = vals + [0] if n & 1 else vals
            lit = bytes(vals2[i] << 4 | vals2[i + 1] for i in range(0, len(vals2), 2))
        out += lit + (b"\0" if len(lit) & 1 else b"")
        left[y, x:x + n] = row[x:x + n]
        x += n
    out += b"\0\1"
    return bytes(out), left, sorted(events)


def make_bmp(rng, r):
    w, h, bits, header, comp = r["w"], r["h"], r["bits"], r["header"], r["comp"]
    rowsize = ((bits * w + 31) // 32) * 4
    expect = np.zeros((h, w, 4), np.uint8)
    expect[..., 3] = 255
    palette = b""
    pal = None
    masks_after = b""
    forced = False
    if bits <= 8:
        pal = rand_palette(rng, r["colors"], r["grey"])
        entry = 3 if header == 12 else 4
        for c in pal:
            palette += bytes([c[2], c[1], c[0]]) + (bytes([int(rng.integers(0, 256))]) if entry == 4 else b"")
        idx = runny(rng, w, h, r["colors"]) if comp else rng.integers(0, r["colors"], (h, w))
        if comp:
            data, idx, r["codes"] = rle_rows(rng, idx, bits, w)
        else:
            data = bytearray()
            for y in range(h):
                line = bytearray(rowsize)
                for x in range(w):
                    v = int(idx[y, x])
                    if bits == 8:
                        line[x] = v
                    elif bits == 4:
                        line[x >> 1] |= v << (4 * (1 - (x & 1)))
                    else:
                        line[x >> 3] |= v << (7 - (x & 7))
                data += line
            data = bytes(data)
        # Indices in file order: bottom row first unless top-down.
        rows = idx if r["topdown"] else idx[::-1]
        expect[..., :3] = pal[rows]
    elif bits == 24:
        px = rng.integers(0, 256, (h, w, 3)).astype(np.uint8)
        data = b"".join(px[y, :, ::-1].tobytes() + b"\0" * (rowsize - 3 * w) for y in range(h))
        expect[..., :3] = px if r["topdown"] else px[::-1]
    else:
        if comp == 3:
            m = r["masks"]
        elif bits == 16:
            m = [0x7C00, 0x3E0, 0x1F, 0]
        else:
            m = [0xFF0000, 0xFF00, 0xFF, 0xFF000000]  # the fourth byte as alpha
        widths = [bin(v).count("1") for v in m]
        shifts = [(v & -v).bit_length() - 1 if v else 0 for v in m]
        fields = [rng.integers(0, 1 << wd, (h, w)) if wd else np.zeros((h, w), np.int64) for wd in widths]
        if widths[3]:
            top = (1 << widths[3]) - 1
            if r["alpha"] == "zero":
                fields[3][:] = 0
            elif r["alpha"] == "full":
                fields[3][:] = top
        value = np.zeros((h, w), np.int64)
        for f, s in zip(fields, shifts):
            value |= f.astype(np.int64) << s
        used = m[0] | m[1] | m[2] | m[3]
        if r["junkbits"]:
            value |= rng.integers(0, 1 << bits, (h, w), dtype=np.int64) & ~used & ((1 << bits) - 1)
        typ = "<u2" if bits == 16 else "<u4"
        data = b"".join(value[y].astype(typ).tobytes() + b"\0" * (rowsize - bits // 8 * w) for y in range(h))
        for c in range(4):
            if widths[c]:
                lut = np.array([replicate(v, widths[c]) for v in range(min(1 << widths[c], 1 << 16))])
                got = lut[fields[c]] if widths[c] <= 16 else (fields[c] >> (widths[c] - 8))
                expect[..., c] = got if r["topdown"] else got[::-1]
        forced = bool(widths[3]) and not (expect[..., 3] != 0).any()
        if not widths[3] or forced:
            expect[..., 3] = 255
        if comp == 3 and header < 52:
            masks_after = struct.pack("<3I", *m[:3])
    # The headers.
    info = bytearray()
    if header == 12:
        info += struct.pack("<IHHHH", 12, w, h, 1, bits)
    else:
        sizeimage = len(data) if r["sizeimage"] else 0
        info += struct.pack("<IiiHHIIIIII", header, w, -h if r["topdown"] else h, 1, bits, comp, sizeimage,
                            int(rng.integers(0, 6000)), int(rng.integers(0, 6000)), r.get("used", 0), 0)
        if header in (52, 56, 108, 124):
            m = r.get("masks", [0, 0, 0, 0])
            info += struct.pack("<3I", *m[:3])
            if header >= 56:
                info += struct.pack("<I", m[3])
        if header == 64:
            info += bytes(24)
        if header >= 108:
            info += struct.pack("<I", 0x57696E20)  # "Win "
            info += bytes(48)
        if header == 124:
            info += struct.pack("<4I", 0, 0, 0, 0)
    assert len(info) == header, (len(info), header)
    gap = bytes(rng.integers(0, 256, r["gap"]).astype(np.uint8))
    if masks_after and header == 40:
        # A word right after the three masks would be taken for an alpha
        # mask: writers that leave a gap there leave zeros.
        gap = bytes(min(len(gap), 4)) + gap[4:]
    offset = 14 + header + len(masks_after) + len(palette) + len(gap)
    tail = bytes(rng.integers(0, 256, r["tail"]).astype(np.uint8))
    body = bytes(info) + masks_after + palette + gap + data + tail
    head = b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset)
    # Pillow reads neither 52- and 56-byte headers nor odd masks; it never
    # takes alpha from the fourth bytes nor from masked 16-bit pixels, and
    # reads alpha that is 0 everywhere as transparent.
    peer = "rgba"
    if header in (52, 56) or comp in (1, 2):
        # Pillow's run lengths go wrong too: the nibbles of absolute RLE4
        # runs, the pixels after a delta, a last row ended by the end of
        # the bitmap alone; ImageMagick reads them as the model does.
        peer = ""
    elif comp == 3 and not pil_masks(bits, r["masks"]):
        peer = ""
    elif bits == 16 or (bits == 32 and (comp == 0 or not r["masks"][3] or forced)):
        peer = "rgb"
    return head + body, expect, bool(r.get("grey")), peer


def pil_masks(bits, m):
    if bits == 16:
        return tuple(m[:3]) in ((0xF800, 0x7E0, 0x1F), (0x7C00, 0x3E0, 0x1F))
    return tuple(m) in ((0xFF0000, 0xFF00, 0xFF, 0), (0xFF000000, 0xFF0000, 0xFF00, 0),
                        (0xFF000000, 0xFF0000, 0xFF00, 0xFF), (0xFF, 0xFF00, 0xFF0000, 0xFF000000),
                        (0xFF0000, 0xFF00, 0xFF, 0xFF000000))


# ----------------------------------------------------------------- TGA

def draw_tga(rng):
    t = int(rng.choice([1, 2, 3, 9, 10, 11]))
    base = t & 7
    depth = {1: 8, 2: int(rng.choice([15, 16, 24, 32])), 3: int(rng.choice([8, 16]))}[base]
    r = dict(fmt="tga", type=t, depth=depth, w=int(rng.integers(1, 38)), h=int(rng.integers(1, 24)))
    r["origin"] = int(rng.choice([0, 0x10, 0x20, 0x30]))
    if depth == 32:
        r["abits"] = int(rng.choice([8, 8, 0]))
    elif depth == 16 and base == 2:
        r["abits"] = int(rng.choice([1, 0]))
    elif depth == 16:
        r["abits"] = int(rng.choice([8, 0]))
    else:
        r["abits"] = 0
    if base == 1:
        r["entry"] = int(rng.choice([15, 16, 24, 32]))
        r["first"] = int(rng.choice([0, 0, int(rng.integers(1, 60))]))
        r["length"] = int(rng.integers(1, 257 - r["first"]))
    elif rng.random() < 0.2:
        r["entry"] = int(rng.choice([15, 16, 24, 32]))
        r["first"] = int(rng.integers(0, 4))
        r["length"] = int(rng.integers(1, 20))  # a map the pixels do not use
    r["id"] = int(rng.choice([0, 0, 1, 26, 255]))
    r["cross"] = t > 8 and bool(rng.random() < 0.5)  # packets run on across rows
    r["alpha"] = str(rng.choice(["noise", "zero", "full"]))
    r["footer"] = str(rng.choice(["none", "v2", "ext"]))
    r["attr"] = int(rng.integers(0, 5))
    r["tail"] = int(rng.choice([0, 0, 3]))
    return r


def tga_packets(rng, pixels, size, w, cross):
    """Run-length packets over the pixel stream (file order); with cross
    they may run on across rows, else each row is coded on its own."""
    out = bytearray()
    n = len(pixels) // size
    px = [pixels[i * size:(i + 1) * size] for i in range(n)]
    i = 0
    while i < n:
        stop = n if cross else (i // w + 1) * w
        k = 1
        while i + k < stop and k < 128 and px[i + k] == px[i]:
            k += 1
        if k >= 2 or rng.random() < 0.2:
            out.append(0x80 | (k - 1))
            out += px[i]
            i += k
            continue
        k = 1
        limit = int(rng.integers(1, 129))
        while i + k < stop and k < limit and px[i + k] != px[i + k - 1]:
            k += 1
        out.append(k - 1)
        out += b"".join(px[i:i + k])
        i += k
    return bytes(out)


def make_tga(rng, r):
    w, h, t, depth = r["w"], r["h"], r["type"], r["depth"]
    base = t & 7
    expect = np.zeros((h, w, 4), np.uint8)
    size = (depth + 7) // 8
    cmap = b""
    has_map = "entry" in r
    alpha = r["alpha"]
    exact = True  # no channel is scaled
    peer = "rgba"

    def five(v):
        return np.array([replicate(int(c), 5) for c in range(32)], np.uint8)[v]

    def alpha_values(shape, top):
        if alpha == "zero":
            return np.zeros(shape, np.int64)
        if alpha == "full":
            return np.full(shape, top, np.int64)
        return rng.integers(0, top + 1, shape)

    if has_map:
        es = (r["entry"] + 7) // 8
        L = r["length"]
        if es == 2:
            v = rng.integers(0, 1 << 16, L)
            cmap = v.astype("<u2").tobytes()
            mapped = np.stack([five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), np.full(L, 255)], 1)
        else:
            c = rng.integers(0, 256, (L, es)).astype(np.uint8)
            if es == 4:
                c[:, 3] = alpha_values(L, 255)
            cmap = c.tobytes()
            mapped = np.stack([c[:, 2], c[:, 1], c[:, 0], c[:, 3] if es == 4 else np.full(L, 255)], 1)
    if base == 1:
        idx = runny(rng, w, h, r["length"]) + r["first"]
        raw = idx.astype(np.uint8)
        image = mapped[idx - r["first"]]
        if es == 2:
            exact = False
    elif base == 3:
        g = runny(rng, w, h, 256)
        if depth == 16:
            a = alpha_values((h, w), 255)
            raw = np.stack([g, a], 2).astype(np.uint8)
            image = np.stack([g, g, g, a], 2)
        else:
            raw = g.astype(np.uint8)
            image = np.stack([g, g, g, np.full((h, w), 255)], 2)
    elif depth in (24, 32):
        code = runny(rng, w, h, 1 << 24)
        bgr = np.stack([code & 255, (code >> 8) & 255, code >> 16], 2)
        if depth == 32:
            a = alpha_values((h, w), 255)
            raw = np.concatenate([bgr, a[..., None]], 2).astype(np.uint8)
            image = np.stack([bgr[..., 2], bgr[..., 1], bgr[..., 0], a], 2)
        else:
            raw = bgr.astype(np.uint8)
            image = np.stack([bgr[..., 2], bgr[..., 1], bgr[..., 0], np.full((h, w), 255)], 2)
    else:
        v = runny(rng, w, h, 1 << 16)
        attribute = depth == 16 and r["abits"] > 0
        if attribute:
            v = (v & 0x7FFF) | ((alpha_values((h, w), 1) & 1) << 15)
        raw = v.astype("<u2").view(np.uint8).reshape(h, w, 2)
        a = np.where(v & 0x8000, 255, 0) if attribute else np.full((h, w), 255)
        image = np.stack([five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), a], 2)
        exact = False
        peer = "" if depth == 15 else "rgb"
    if r["cross"] or (has_map and (base != 1 or r["entry"] in (15, 32))):
        # Pillow refuses packets across rows, 32-bit and 15-bit maps and
        # maps beside true-colour or grey pixels.
        peer = ""
    # File order: rows from the bottom unless bit 5, pixels from the right
    # with bit 4.
    rows = raw if r["origin"] & 0x20 else raw[::-1]
    if r["origin"] & 0x10:
        rows = rows[:, ::-1]
    pixels = np.ascontiguousarray(rows).tobytes()
    data = tga_packets(rng, pixels, size, w, r["cross"]) if t > 8 else pixels
    expect[:] = image
    image_id = bytes(rng.integers(0, 256, r["id"]).astype(np.uint8))
    head = struct.pack("<BBBHHBHHHHBB", len(image_id), 1 if has_map else 0, t, r.get("first", 0) if has_map else 0,
                       r.get("length", 0) if has_map else 0, r.get("entry", 0) if has_map else 0,
                       int(rng.integers(0, 100)), int(rng.integers(0, 100)), w, h, depth, r["origin"] | r["abits"])
    body = head + image_id + cmap + data + bytes(rng.integers(0, 256, r["tail"]).astype(np.uint8))
    if r["footer"] != "none":
        ext = 0
        if r["footer"] == "ext":
            ext = len(body)
            area = bytearray(495)
            struct.pack_into("<H", area, 0, 495)
            area[2:2 + 12] = b"raster tests"
            area[494] = r["attr"]
            body += bytes(area)
        body += struct.pack("<II", ext, 0) + b"TRUEVISION-XFILE.\0"
    return body, expect, base == 3, peer, exact


# ----------------------------------------------------------------- driver

def cases(seed):
    rng = np.random.default_rng(seed)
    for k in range(PER_SEED):
        tga = k % 2 == 1
        r = draw_tga(rng) if tga else draw_bmp(rng)
        if tga:
            data, expect, grey, peer, exact = make_tga(rng, r)
        else:
            data, expect, grey, peer = make_bmp(rng, r)
            exact = r["bits"] != 16 and r["comp"] != 3
        recipe = json.dumps(r, sort_keys=True)
        bottom_up = not (r["origin"] & 0x20) if tga else not r["topdown"]
        yield f"s{seed}_{k}", r["fmt"], recipe, data, expect, grey, peer, exact, bottom_up


def pillow_check(path, expect, peer, exact):
    from PIL import Image
    try:
        with Image.open(path) as im:
            got = np.asarray(im.convert("RGBA"))
    except Exception as e:  # noqa: BLE001 - any refusal is a disagreement
        return f"Pillow: {e}"
    if got.shape != expect.shape:
        return f"Pillow size {got.shape} vs {expect.shape}"
    k = 4 if peer == "rgba" else 3
    d = np.abs(got[..., :k].astype(int) - expect[..., :k].astype(int))
    if d.max() > (0 if exact else 1):
        y, x, c = np.unravel_index(int(np.argmax(d)), d.shape)
        return f"Pillow pixel ({x},{y}) sample {c}: {got[y, x, c]} vs model {expect[y, x, c]}"
    return ""


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    bad = []
    with open(os.path.join(out, "cases.jsonl"), "w") as manifest:
        for seed in [int(s) for s in argv[1:]]:
            for name, fmt, recipe, data, expect, grey, peer, exact, bottom_up in cases(seed):
                path = os.path.join(out, f"{name}.{fmt}")
                with open(path, "wb") as f:
                    f.write(data)
                with open(os.path.join(out, f"{name}.rgba"), "wb") as f:
                    f.write(np.ascontiguousarray(expect, np.uint8).tobytes())
                h, w = expect.shape[:2]
                manifest.write(json.dumps(dict(name=name, file=f"{name}.{fmt}", recipe=recipe, width=w, height=h,
                                               gray=grey, peer=peer, exact=exact, bottomup=bottom_up)) + "\n")
                if check and peer:
                    why = pillow_check(path, expect, peer, exact)
                    if why:
                        bad.append(f"{name} {recipe}: {why}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
