#!/usr/bin/python3
"""Radiance pictures in the layouts other writers make, put together byte by
byte from the format's rules (not by any decoder), each beside the samples
its bytes hold.

For every case <name>.hdr, <name>.f32 (the samples as 32-bit floats, red,
green, blue, in the file's scanline order: S scanlines of L pixels),
<name>.up32 (the same turned upright by the axes, top row first) and one
line of cases.jsonl: name, recipe, lines (S), length (L), width and
height (upright), the axes of the resolution line, exposure (or null) and
peers (the outside readers expected to agree: "vips", "magick").

A sample is (mantissa + 0.5) * 2^(exponent - 136), 0 for exponent 0, as
Radiance's own reader gives it.

Layouts: run-length scanlines (runs and literals of random lengths), flat
scanlines, old-form runs (1, 1, 1, n repeating the pixel before, n * 256
for a marker that follows another), scanlines of one file in different
forms, every axis pair, header comment and key lines, EXPOSURE, the
"#?RGBE" signature, widths below 8 and above 32767.

Usage: hdr_peer_files.py [--check] <directory> <seed> [<seed> ...]
--check also decodes every file with vips (and ImageMagick where it reads
the layout) and fails on a disagreement."""

import json
import os
import subprocess
import sys

import numpy as np

PER_SEED = 4
AXES = [("-Y", "+X"), ("-Y", "-X"), ("+Y", "-X"), ("+Y", "+X"),
        ("+X", "-Y"), ("+X", "+Y"), ("-X", "+Y"), ("-X", "-Y")]


def samples(px):
    """RGBE pixels (n, 4) to floats (n, 3)."""
    e = px[:, 3].astype(np.int64)
    scale = np.where(e == 0, 0.0, np.ldexp(1.0, e - 136))
    return ((px[:, :3].astype(np.float64) + 0.5) * scale[:, None]).astype(np.float32)


def component_runs(rng, b):
    """One component of a scanline as run packets (128 + n, byte) for
    repeats and literals (n, bytes) of random lengths."""
    out = bytearray()
    i, n = 0, len(b)
    while i < n:
        run = 1
        while i + run < n and b[i + run] == b[i] and run < 127:
            run += 1
        if run >= 2 and rng.random() < 0.8:
            out += bytes([128 + run, b[i]])
            i += run
            continue
        lit = min(n - i, int(rng.integers(1, 129)))
        out += bytes([lit]) + bytes(b[i:i + lit])
        i += lit
    return bytes(out)


def old_form(line):
    """Flat pixels with old-form repeats of the pixel before: one marker for
    a count below 256, a pair (count % 256, then count / 256) above. A
    marker right after another would multiply its count by 256, so a pixel
    is written out between two runs."""
    out = bytearray()
    q, n = 0, len(line)
    same = np.ascontiguousarray(line).view("<u4").ravel().tolist()
    marked = False
    while q < n:
        run = 0
        while not marked and q > 0 and q + run < n and run < 65535 and same[q + run] == same[q - 1]:
            run += 1
        if run >= 2:
            if not run & 255:
                run -= 1  # the low count would be 0
            out += bytes([1, 1, 1, run & 255])
            if run >> 8:
                out += bytes([1, 1, 1, run >> 8])
            q += run
            marked = True
            continue
        out += line[q].tobytes()
        q += 1
        marked = False
    return bytes(out)


def draw(rng):
    shape = int(rng.integers(0, 8))
    if shape == 0:
        length = int(rng.integers(1, 8))
    elif shape == 1:
        length = 32768 + int(rng.integers(0, 3))
    else:
        length = int(rng.integers(8, 300))
    lines = 1 if length > 32767 else int(rng.integers(1, 20))
    axes = int(rng.integers(0, 8)) if rng.random() < 0.6 else 0
    rle_ok = 8 <= length <= 32767
    if rle_ok:
        form = str(rng.choice(["rle", "rle", "mixed", "flatfirst", "flat", "old"]))
    else:
        form = str(rng.choice(["flat", "old"]))
    return dict(length=length, lines=lines, axes=axes, form=form,
                sig=str(rng.choice(["#?RADIANCE", "#?RADIANCE", "#?RADIANCE", "#?RGBE"])),
                keys=int(rng.integers(0, 5)), colours=int(rng.integers(1, 12)), trail=bool(rng.random() < 0.2))


def pixels(rng, r):
    """Pixels as a real writer leaves them: largest mantissa 128 or more,
    black as 0, 0, 0, 0, in runs of few colours."""
    n = r["lines"] * r["length"]

    def one():
        if rng.random() < 0.1:
            return [0, 0, 0, 0]
        m = rng.integers(0, 256, 3)
        m[int(rng.integers(0, 3))] = int(rng.integers(128, 256))
        return [int(m[0]), int(m[1]), int(m[2]), int(rng.integers(100, 150))]

    colours = [one() for _ in range(r["colours"])]
    out = []
    while len(out) < n:
        p = colours[int(rng.integers(0, len(colours)))] if rng.random() < 0.7 else one()
        out += [p] * int(rng.choice([1, 1, 2, 3, 9, 200, 300]))
    return np.array(out[:n], np.uint8).reshape(r["lines"], r["length"], 4)


def make(rng, r):
    px = pixels(rng, r)
    lines, length = r["lines"], r["length"]
    head = r["sig"] + "\n"
    exposure = None
    keys = ["# made from the rules", "SOFTWARE=hdr peer files", "GAMMA=1.0", "PIXASPECT=1.0",
            "VIEW= -vtv -vp 0 0 0 -vd 0 1 0", "COLORCORR=1 1 1", "CAPDATE=2026:12:30 17:00:00"]
    picked = [keys[int(rng.integers(0, len(keys)))] for _ in range(r["keys"])]
    at = int(rng.integers(0, len(picked) + 1))
    picked.insert(at, "FORMAT=32-bit_rle_rgbe")
    if rng.random() < 0.4:
        exposure = float(int(rng.integers(1, 400))) / 100.0
        picked.insert(int(rng.integers(0, len(picked) + 1)), "EXPOSURE=" + (" " if rng.random() < 0.5 else "") +
                      repr(exposure))
    head += "".join(p + "\n" for p in picked) + "\n"
    a, b = AXES[r["axes"]]
    head += f"{a} {lines} {b} {length}" + (" " if r["trail"] else "") + "\n"
    data = bytearray()
    form = r["form"]
    for s in range(lines):
        line = px[s]
        if form == "rle" or (form == "mixed" and (s == 0 or rng.random() < 0.5)) or \
                (form == "flatfirst" and s > 0):
            data += bytes([2, 2, length >> 8, length & 255])
            for c in range(4):
                data += component_runs(rng, line[:, c].tobytes())
        elif form == "old":
            data += old_form(line)
        else:
            data += line.tobytes()
    return head.encode() + bytes(data), samples(px.reshape(-1, 4)), exposure


def upright(f, r):
    """The stored samples (S x L) turned upright by the axes."""
    a, b = AXES[r["axes"]]
    img = f.reshape(r["lines"], r["length"], 3)
    # Y major: scanlines are rows; "+Y" scanlines start at the bottom.
    if a[1] == "Y":
        if a[0] == "+":
            img = img[::-1]
        if b[0] == "-":
            img = img[:, ::-1]
        return img
    # X major: scanlines are columns; "-X" starts at the right, "+Y" pixels
    # run from the bottom.
    img = img.transpose(1, 0, 2)
    if a[0] == "-":
        img = img[:, ::-1]
    if b[0] == "+":
        img = img[::-1]
    return img


def cases(seed):
    rng = np.random.default_rng(seed)
    for k in range(PER_SEED):
        r = draw(rng)
        data, f, exposure = make(rng, r)
        up = upright(f, r)
        # vips (Radiance's own reader) keeps the file's scanline order and
        # knows only the "#?RADIANCE" signature. ImageMagick reads only the
        # standard axes, reads scanlines of one form only,
        # ignores old-form runs and stops at 32767 pixels.
        peers = ["vips"] if r["sig"] == "#?RADIANCE" else []
        if r["axes"] == 0 and r["form"] in ("rle", "flat") and r["sig"] == "#?RADIANCE" and \
                r["length"] <= 32767:
            peers.append("magick")
        yield f"h{seed}_{k}", json.dumps(r, sort_keys=True), data, f, up, exposure, peers


def vips_floats(path, work):
    raw = os.path.join(work, "vips-check.raw")
    subprocess.run(["vips", "rad2float", path, raw], check=True, capture_output=True)
    return np.fromfile(raw, np.float32)


def magick_floats(path):
    out = subprocess.run(["/usr/bin/convert", path, "-set", "colorspace", "sRGB", "-depth", "32", "-define",
                          "quantum:format=floating-point", "rgb:-"], check=True, capture_output=True).stdout
    return np.frombuffer(out, np.float32)


def check(path, work, f, peers):
    bad = []
    want = f.reshape(-1)
    # Half of RGBE's step: at most 1/256 of the pixel's largest sample.
    step = np.repeat(f.reshape(-1, 3).max(1), 3) / 256
    for peer in peers:
        try:
            got = vips_floats(path, work) if peer == "vips" else magick_floats(path)
        except subprocess.CalledProcessError as e:
            bad.append(f"{peer} refuses it: {e.stderr[:200]!r}")
            continue
        if got.size != want.size:
            bad.append(f"{peer}: {got.size} samples, {want.size} expected")
            continue
        # vips keeps Radiance's half step; ImageMagick drops it, clips to 1
        # and keeps 16 bits.
        if peer == "vips":
            d = np.abs(got - want)
            tol = np.zeros_like(want)
        else:
            d = np.abs(got - np.minimum(want, 1.0))
            tol = np.minimum(want, 1.0) * 0.01 + step + 2.0 ** -16
        if (d > tol).any():
            i = int(np.argmax(d - tol))
            bad.append(f"{peer} sample {i}: {got[i]} vs {want[i]}")
    return bad


def main(argv):
    check_peers = argv[:1] == ["--check"]
    if check_peers:
        argv = argv[1:]
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    bad = []
    with open(os.path.join(out, "cases.jsonl"), "w") as manifest:
        for seed in [int(s) for s in argv[1:]]:
            for name, recipe, data, f, up, exposure, peers in cases(seed):
                path = os.path.join(out, name + ".hdr")
                with open(path, "wb") as fh:
                    fh.write(data)
                f.tofile(os.path.join(out, name + ".f32"))
                np.ascontiguousarray(up).tofile(os.path.join(out, name + ".up32"))
                r = json.loads(recipe)
                manifest.write(json.dumps(dict(name=name, recipe=recipe, lines=r["lines"], length=r["length"],
                                               width=int(up.shape[1]), height=int(up.shape[0]),
                                               axes=" ".join(AXES[r["axes"]]), exposure=exposure,
                                               peers=peers)) + "\n")
                if check_peers:
                    bad += [f"{name} {recipe}: {b}" for b in check(path, out, f, peers)]
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
