#!/usr/bin/python3
"""PNG files written by the format's rules alone, from seeds: its own
filters, interlace, deflate blocks and chunk order. For each seed, gSEED.png
beside the plane it loads as (.exp, after the eXIf orientation) and as
stored (.raw), both little-endian 16-bit elements, colour then alpha.
Prints the cases as a JSON array.
Usage: png_seeded_files.py <directory> <rgb.icc>|- <grey.icc>|- <seed>..."""

import sys, os, json, zlib, struct, random
import numpy as np

out, iccPath, greyPath, seeds = sys.argv[1], sys.argv[2], sys.argv[3], [int(s) for s in sys.argv[4:]]
icc = open(iccPath, 'rb').read() if iccPath != '-' else None
greyIcc = open(greyPath, 'rb').read() if greyPath != '-' else icc

ADAM = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
PAIRS = [(0, 1), (0, 2), (0, 4), (0, 8), (0, 16), (2, 8), (2, 16), (3, 1), (3, 2), (3, 4), (3, 8),
         (4, 8), (4, 16), (6, 8), (6, 16)]
SRGB_CHRM = [31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000]


def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filt(row, prev, bpp, t):
    o = bytearray(len(row))
    for i in range(len(row)):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        pr = [0, a, b, (a + b) >> 1, paeth(a, b, c)][t]
        o[i] = (row[i] - pr) & 255
    return bytes(o)


def pack(samples, depth, pad=0):
    # samples: 1-D list of ints for one row
    if depth == 16:
        return b''.join(struct.pack('>H', v) for v in samples)
    if depth == 8:
        return bytes(samples)
    per = 8 // depth
    o = bytearray((len(samples) * depth + 7) // 8)
    for i, v in enumerate(samples):
        o[i // per] |= v << (8 - depth * (i % per + 1))
    used = (len(samples) * depth) % 8
    if used:
        o[-1] |= pad & ((1 << (8 - used)) - 1)
    return bytes(o)


def exif(orient, mm):
    e = '>' if mm else '<'
    d = (b'MM' if mm else b'II') + struct.pack(e + 'HI', 42, 8)
    d += struct.pack(e + 'H', 1) + struct.pack(e + 'HHI', 0x112, 3, 1)
    d += struct.pack(e + 'HH', orient, 0) + struct.pack(e + 'I', 0)
    return d


def orient_img(a, o):
    return {1: lambda a: a, 2: lambda a: a[:, ::-1], 3: lambda a: a[::-1, ::-1], 4: lambda a: a[::-1, :],
            5: lambda a: a.transpose(1, 0, 2), 6: lambda a: np.rot90(a, -1), 7: lambda a: a[::-1, ::-1].transpose(1, 0, 2),
            8: lambda a: np.rot90(a, 1)}[o](a)


def make(seed):
    R = random.Random(seed)
    ct, depth = R.choice(PAIRS)
    shape = R.choice(['1x1', '1xN', 'Nx1', '3x2', 'small', 'small', 'mid', 'tall', 'big', 'wide'])
    W, H = {'1x1': (1, 1), '1xN': (1, R.randint(2, 20)), 'Nx1': (R.randint(2, 20), 1), '3x2': (3, 2),
            'small': (R.randint(1, 12), R.randint(1, 12)), 'mid': (R.randint(13, 70), R.randint(13, 50)),
            'tall': (R.randint(1, 9), R.randint(60, 200)), 'big': (R.randint(60, 140), R.randint(60, 140)),
            'wide': (R.randint(300, 2500), R.randint(1, 3))}[shape]
    inter = R.random() < 0.5
    n = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ct]
    maxv = (1 << depth) - 1
    k = {1: 255, 2: 85, 4: 17, 8: 1, 16: 1}[depth]
    info = {'seed': seed, 'ct': ct, 'depth': depth, 'inter': inter}
    pre, mid, post = [], [], []   # chunks before PLTE, between PLTE and IDAT, after IDAT
    palette = None
    trns = None
    if ct == 3:
        cap = 1 << depth
        np_ = R.randint(1, cap)
        if R.random() < 0.25:
            s = 255 // ((cap - 1) % 256) if cap > 1 else 255
            palette = [(i * s, i * s, i * s) for i in range(np_)]
        else:
            palette = [(R.randrange(256), R.randrange(256), R.randrange(256)) for _ in range(np_)]
        samp = np.array([[R.randrange(np_) for _ in range(W)] for _ in range(H)], dtype=np.int64).reshape(H, W, 1)
    else:
        mode = R.random()
        if mode < 0.3:
            samp = np.array([R.randint(0, maxv) for _ in range(W * H * n)], dtype=np.int64)
        elif mode < 0.6:  # a few values: keys hit, filters differ
            vals = [R.randint(0, maxv) for _ in range(3)]
            samp = np.array([R.choice(vals) for _ in range(W * H * n)], dtype=np.int64)
        else:  # gradients
            samp = np.array([((i * 37 + seed) * (maxv // 97 + 1)) % (maxv + 1) for i in range(W * H * n)], dtype=np.int64)
        samp = samp.reshape(H, W, n)
    # colour key
    key = None
    if ct in (0, 2) and R.random() < 0.45:
        if R.random() < 0.7:
            key = [int(v) for v in samp[R.randrange(H), R.randrange(W)]]
        else:
            key = [R.randint(0, maxv) for _ in range(n)]
        trns = b''.join(struct.pack('>H', v) for v in key)
    if ct == 3 and R.random() < 0.5:
        trns = bytes(R.randrange(256) for _ in range(R.randint(0, len(palette))))
    # colour model
    chrm = None
    if R.random() < 0.2:
        chrm = SRGB_CHRM if R.random() < 0.4 else [31270, 32900, 70000, 29000, 21000, 71000, 15000, 6000]
    use_icc = icc is not None and R.random() < 0.2
    use_srgb = not use_icc and R.random() < 0.2
    model = 1 if ct in (0, 4) else 2
    if ct == 3 and not use_icc and chrm is None:
        cap = 1 << depth
        s = 255 // ((cap - 1) % 256)
        nn = min(cap, len(palette))
        if all(palette[i] == (i * s, i * s, i * s) for i in range(nn)):
            model = 1
    if use_icc:
        prof = 'icc'
    elif use_srgb:
        prof = 'srgb' if model == 2 else 'none'
    elif chrm is not None:
        prof = 'none' if chrm == SRGB_CHRM else 'built'
    else:
        prof = 'none'
    # expected plane: colour elements (1 or 3) + alpha, at 8 or 16 bits
    top = 65535 if depth == 16 else 255
    cols = 1 if model == 1 else 3
    exp = np.zeros((H, W, cols + 1), dtype=np.int64)
    if ct == 3:
        pal = np.array(palette, dtype=np.int64)
        idx = samp[:, :, 0]
        exp[:, :, :cols] = pal[idx][:, :, :cols]
        alph = np.full(256, 255, dtype=np.int64)
        if trns is not None:
            alph[:len(trns)] = list(trns)
        exp[:, :, cols] = alph[idx]
    else:
        c = 1 if ct in (0, 4) else 3
        exp[:, :, :c] = samp[:, :, :c] * k
        if ct in (4, 6):
            exp[:, :, cols] = samp[:, :, c]
        else:
            exp[:, :, cols] = top
            if key is not None:
                match = np.all(samp == np.array(key).reshape(1, 1, n), axis=2)
                exp[:, :, cols][match] = 0
    # raw image data
    bpp = max(1, (depth * n) // 8)
    passes = []
    if inter:
        for (x0, y0, dx, dy) in ADAM:
            passes.append(samp[y0::dy, x0::dx])
    else:
        passes.append(samp)
    raw = bytearray()
    padbits = R.random() < 0.5
    for p in passes:
        if p.shape[0] == 0 or p.shape[1] == 0:
            continue
        prev = None
        for r in range(p.shape[0]):
            row = pack([int(v) for v in p[r].reshape(-1)], depth, R.randrange(256) if padbits else 0)
            if prev is None:
                prev = bytes(len(row))
            t = R.randrange(5)
            raw += bytes([t]) + filt(row, prev, bpp, t)
            prev = row
    # deflate: one or several blocks, stored blocks, levels
    zmode = R.random()
    if zmode < 0.4:
        z = zlib.compress(bytes(raw), R.randint(0, 9))
    else:
        if R.random() < 0.5:
            co = zlib.compressobj(R.randint(0, 9), zlib.DEFLATED, R.randint(9, 15), R.randint(1, 9), R.choice([0, 1, 2, 3, 4]))
            z = b''
            at = 0
            while at < len(raw):
                step = R.randint(1, max(1, len(raw) // 3))
                z += co.compress(bytes(raw[at:at + step]))
                at += step
                if R.random() < 0.6:
                    z += co.flush(R.choice([zlib.Z_SYNC_FLUSH, zlib.Z_FULL_FLUSH, zlib.Z_PARTIAL_FLUSH]))
            z += co.flush()
        else:
            # raw deflate pieces of different levels and strategies, one zlib stream
            z = b'\x78\x9c'
            at = 0
            while True:
                step = R.randint(1, max(1, len(raw) // 3))
                piece = bytes(raw[at:at + step])
                at += step
                co = zlib.compressobj(R.randint(0, 9), zlib.DEFLATED, -15, R.randint(1, 9), R.choice([0, 1, 2, 3, 4]))
                if at >= len(raw):
                    z += co.compress(piece) + co.flush()
                    break
                z += co.compress(piece) + co.flush(zlib.Z_SYNC_FLUSH)
            z += struct.pack('>I', zlib.adler32(bytes(raw)) & 0xffffffff)
    # split into IDATs
    idats = []
    at = 0
    tiny = R.random() < 0.1
    while at < len(z):
        if tiny:
            idats.append(z[at:at + R.randint(1, 3)])
            at += len(idats[-1])
            continue
        if R.random() < 0.15:
            idats.append(b'')
        step = R.randint(1, max(1, len(z) // 2)) if R.random() < 0.7 else len(z)
        idats.append(z[at:at + step])
        at += step
    if R.random() < 0.15:
        idats.append(b'')
    # ancillary
    def unknown():
        t = bytes([R.choice(b'abcdefghijklmnopqrstuvwxyz'), R.choice(b'abcdefghijklmnopqrstuvwxyz'),
                   R.choice(b'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), R.choice(b'abcdefghijklmnopqrstuvwxyz')])
        return chunk(t, bytes(R.randrange(256) for _ in range(R.randint(0, 40))))
    orient = 1
    xres = yres = 72.0
    tm = None
    if R.random() < 0.3:
        pre.append(chunk(b'sBIT', bytes([R.randint(1, depth if ct != 3 else 8)] * ({3: 3}.get(ct, n)))))
    if R.random() < 0.3:
        pre.append(chunk(b'gAMA', struct.pack('>I', R.choice([45455, 100000, 55555]))))
    if chrm is not None:
        pre.append(chunk(b'cHRM', struct.pack('>8I', *chrm)))
    if use_srgb:
        pre.append(chunk(b'sRGB', bytes([R.randrange(4)])))
    if use_icc:
        pre.append(chunk(b'iCCP', b'Some profile\0\0' + zlib.compress(greyIcc if ct in (0, 4) else icc, R.randint(0, 9))))
    if R.random() < 0.4:
        unit = R.choice([0, 1, 1])
        px, py = R.randint(1, 60000), R.randint(1, 60000)
        c = chunk(b'pHYs', struct.pack('>IIB', px, py, unit))
        R.choice([pre, mid, mid]).append(c)
        if unit == 1:
            xres, yres = px * 0.0254, py * 0.0254
    for _ in range(R.randint(0, 4)):
        kind = R.randrange(4)
        kw = R.choice([b'Comment', b'Title', b'Author', b'XML:com.adobe.xmp', b'Description'])
        text = ('text \u00e9 %d ' % seed * R.randint(1, 30)).encode('utf-8')
        if kind == 0:
            c = chunk(b'tEXt', kw + b'\0' + text.decode('utf-8').encode('latin-1'))
        elif kind == 1:
            c = chunk(b'zTXt', kw + b'\0\0' + zlib.compress(text.decode('utf-8').encode('latin-1')))
        elif kind == 2:
            comp = R.random() < 0.5
            body = zlib.compress(text) if comp else text
            c = chunk(b'iTXt', kw + b'\0' + bytes([1 if comp else 0, 0]) + b'en\0' + b'\0' + body)
        else:
            c = unknown()
        R.choice([pre, mid, post]).append(c)
    if R.random() < 0.3:
        orient = R.randint(1, 8)
        R.choice([pre, mid]).append(chunk(b'eXIf', exif(orient, R.random() < 0.5)))
    if R.random() < 0.3:
        tm = (R.randint(1996, 2030), R.randint(1, 12), R.randint(1, 28), R.randint(0, 23), R.randint(0, 59), R.randint(0, 59))
        R.choice([pre, mid, post]).append(chunk(b'tIME', struct.pack('>HBBBBB', *tm)))
    if R.random() < 0.2:
        bk = {0: struct.pack('>H', R.randint(0, maxv)), 4: struct.pack('>H', R.randint(0, maxv)),
              2: struct.pack('>3H', *[R.randint(0, maxv) for _ in range(3)]),
              6: struct.pack('>3H', *[R.randint(0, maxv) for _ in range(3)]),
              3: bytes([R.randrange(len(palette))]) if palette else b''}[ct]
        mid.append(chunk(b'bKGD', bk))
    if ct == 3 and R.random() < 0.2:
        mid.append(chunk(b'hIST', b''.join(struct.pack('>H', R.randrange(65536)) for _ in palette)))
    if R.random() < 0.1:
        mid.append(chunk(b'sPLT', b'pal\0\x08' + bytes(R.randrange(256) for _ in range(6 * R.randint(1, 5)))))
    if trns is not None:
        mid.append(chunk(b'tRNS', trns))
    anim = R.random() < 0.1
    if anim:
        # an animation whose default image is the IDAT one; frames follow in fdAT
        frames = R.randint(2, 3)
        mid.append(chunk(b'acTL', struct.pack('>II', frames, 0)))
        mid.append(chunk(b'fcTL', struct.pack('>IIIIIHHBB', 0, W, H, 0, 0, 1, 10, 0, 0)))
        frames_ = []
        for f in range(1, frames):
            frames_.append(chunk(b'fcTL', struct.pack('>IIIIIHHBB', 2 * f - 1, 1, 1, 0, 0, 1, 10, 0, 0)))
            frames_.append(chunk(b'fdAT', struct.pack('>I', 2 * f) + zlib.compress(bytes(R.randrange(256) for _ in range(30)))))
        post[:0] = frames_
    if ct in (2, 6) and R.random() < 0.2:
        mid.insert(0, chunk(b'PLTE', bytes(R.randrange(256) for _ in range(3 * R.randint(1, 20)))))  # suggested palette
    if ct == 3 or (palette is not None):
        pl = chunk(b'PLTE', bytes(v for e in palette for v in e))
    else:
        pl = b''
    ihdr = chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, depth, ct, 0, 0, 1 if inter else 0))
    data = b'\x89PNG\r\n\x1a\n' + ihdr + b''.join(pre) + pl + b''.join(mid) + \
        b''.join(chunk(b'IDAT', d) for d in idats) + b''.join(post) + chunk(b'IEND', b'') + (b'trailing bytes' if R.random() < 0.1 else b'')
    name = 'g%d' % seed
    open(os.path.join(out, name + '.png'), 'wb').write(data)
    disp = orient_img(exp, orient)
    np.ascontiguousarray(disp).astype('<u2').tofile(os.path.join(out, name + '.exp'))
    exp.astype('<u2').tofile(os.path.join(out, name + '.raw'))  # as stored, for the cross-check
    info.update({'name': name, 'model': model, 'w': int(disp.shape[1]), 'h': int(disp.shape[0]), 'sw': W, 'sh': H,
                 'bits': 16 if depth == 16 else 8, 'xres': xres, 'yres': yres, 'profile': prof,
                 'time': list(tm) if tm else None, 'orient': orient, 'shape': shape, 'trns': trns is not None,
                 'tiny': tiny, 'pad': padbits, 'anim': anim, 'z': 'one' if zmode < 0.4 else 'many'})
    return info


print(json.dumps([make(s) for s in seeds]))
