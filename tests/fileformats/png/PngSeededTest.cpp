// Seeded files written by the PNG rules alone (a small Python writer with
// its own filters, interlace, deflate blocks and chunk order, checked
// against ImageMagick while the seeds were hunted), each beside the pixels
// its model says it holds; and random planes saved with random options,
// read back by pngcheck, ImageMagick and exiftool.

#include "PngTestSupport.h"

#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "color/ToneCurve.h"
#include "fileformats/png/PngFileStruct.h"
#include "support/WideGamutProfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace PngTest;

namespace {

// argv: out folder, RGB and grey ICC files (or "-"), seeds. Writes
// gSEED.png, the plane it loads as (.exp, after the eXIf orientation) and as
// stored (.raw), both little-endian 16-bit elements, colour then alpha;
// prints the cases.
const char* const kWriter = R"py(
import sys, os, json, zlib, struct, random
import numpy as np

# usage: gen.py OUTDIR RGBICC|- GREYICC|- SEED...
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
)py";

struct Case {
    QJsonObject info;
    QString path;
};

QByteArray runPython(const QStringList& args)
{
    QByteArray out;
    if (!runTool("/usr/bin/python3", args, &out))
        ADD_FAILURE() << out.toStdString();
    return out;
}

// The profiles the files embed and their descriptions, grey first.
using Descriptions = std::array<QString, 2>;

void writeProfile(const Orvik::CMM::cProfile::ptr_t& profile, const QString& path, QString* description)
{
    Orvik::CMM::cProfile copy(*profile);
    QBuffer icc;
    copy.saveToDevice(&icc);
    OrvikTest::writeFileBytes(path, icc.data());
    *description = profile->getDescription();
}

std::vector<Case> writeCases(const QTemporaryDir& dir, const std::vector<int>& seeds, Descriptions* descriptions)
{
    writeProfile(OrvikTest::wideGamutLinearProfile(), dir.filePath("p.icc"), &(*descriptions)[1]);
    Orvik::CMM::cToneCurve curve;
    const float gamma = 1.8f;
    curve.BuildParametric(256, 1, &gamma);
    const Orvik::CMM::sCIExyY white{0.3457f, 0.3585f, 1.0f};
    writeProfile(Orvik::CMM::BuildGrayProfile(&white, &curve), dir.filePath("g.icc"), &(*descriptions)[0]);
    QStringList args = {"-c", kWriter, dir.path(), dir.filePath("p.icc"), dir.filePath("g.icc")};
    for (int s : seeds)
        args << QString::number(s);
    const QByteArray json = runPython(args);
    std::vector<Case> cases;
    for (const QJsonValue v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        cases.push_back({o, dir.filePath(o["name"].toString())});
    }
    if (cases.size() != seeds.size())
        ADD_FAILURE() << "writer gave " << cases.size() << " cases: " << json.left(2000).toStdString();
    return cases;
}

std::vector<std::uint16_t> elements(const QString& path)
{
    const QByteArray b = OrvikTest::fileBytes(path);
    std::vector<std::uint16_t> v(std::size_t(b.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t(std::uint8_t(b[int(2 * i)]) | std::uint8_t(b[int(2 * i + 1)]) << 8);
    return v;
}

// The plane's elements, colour then alpha, row by row.
std::vector<std::uint16_t> planeElements(const PixelPlane& plane)
{
    const Rgba all = planeRgba(plane);
    const bool grey = plane.hasChannel(kChGray);
    std::vector<std::uint16_t> v;
    for (std::size_t i = 0; i < all.px.size(); i += 4) {
        v.push_back(all.px[i]);
        if (!grey) {
            v.push_back(all.px[i + 1]);
            v.push_back(all.px[i + 2]);
        }
        v.push_back(all.px[i + 3]);
    }
    return v;
}

std::string describe(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

void checkCase(const Case& c, const Descriptions& descriptions)
{
    const QJsonObject& o = c.info;
    SCOPED_TRACE(describe(o));
    const QByteArray file = OrvikTest::fileBytes(c.path + ".png");
    // Odd seeds load with a preview image, decoded in the same pass.
    Loaded l;
    QImage preview;
    {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPNG format;
        l.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, &l.meta, o["seed"].toInt() % 2 ? &preview : nullptr,
                                nullptr);
        l.error = format.m_LastError;
    }
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    if (o["seed"].toInt() % 2)
        EXPECT_FALSE(preview.isNull());
    const int model = o["model"].toInt();
    const int bits = o["bits"].toInt();
    EXPECT_EQ(l.plane.hasChannel(kChGray), model == 1);
    EXPECT_EQ(l.plane.defaultType(), bits == 16 ? kTypeUInt16 : kTypeUInt8);
    ASSERT_EQ(l.plane.width(), o["w"].toInt());
    ASSERT_EQ(l.plane.height(), o["h"].toInt());
    EXPECT_EQ(planeElements(l.plane), elements(c.path + ".exp"));
    EXPECT_DOUBLE_EQ(hint(l, "/STD", "XResolution").toDouble(), o["xres"].toDouble());
    EXPECT_DOUBLE_EQ(hint(l, "/STD", "YResolution").toDouble(), o["yres"].toDouble());
    EXPECT_FALSE(hint(l, "/TMP/FileHints", "Truncated").toBool());
    const QString profile = o["profile"].toString();
    EXPECT_EQ(hint(l, "/TMP/FileHints", "MissingProfile").toBool(), profile == "none");
    const auto* p = dynamic_cast<const Orvik::CMM::cProfile*>(l.profile.data());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->colorSpaceSignature(), Orvik::CMM::makeSignature(model == 1 ? "GRAY" : "RGB "));
    // Palette images with a profile load as RGB, whatever the palette.
    if (profile == "icc")
        EXPECT_EQ(p->getDescription().toStdString(), descriptions[std::size_t(model - 1)].toStdString());
    const QJsonArray t = o["time"].toArray();
    if (t.isEmpty()) {
        EXPECT_FALSE(hint(l, "/TMP/IFD0", "DateTime").isValid());
    } else {
        const QDateTime utc(QDate(t[0].toInt(), t[1].toInt(), t[2].toInt()),
                            QTime(t[3].toInt(), t[4].toInt(), t[5].toInt()), Qt::UTC);
        EXPECT_EQ(hint(l, "/TMP/IFD0", "DateTime").toDateTime().toUTC(), utc);
    }
    // The size as the open dialog reports it.
    {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPNG format;
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_EQ(int(info.width), o["w"].toInt());
        EXPECT_EQ(int(info.height), o["h"].toInt());
    }
    // Reduced loads (thumbnails) take every a-th stored pixel, before the
    // orientation.
    const std::vector<std::uint16_t> stored = elements(c.path + ".raw");
    const int sw = o["sw"].toInt(), sh = o["sh"].toInt();
    const std::size_t e = model == 1 ? 2 : 4;
    for (std::uint32_t a : {2u, 8u}) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        PngFileStruct png(&buffer);
        png.scanChunks();
        PixelPlane reduced;
        png.loadReducedPlane(reduced, a, nullptr);
        const int rw = (sw + int(a) - 1) / int(a), rh = (sh + int(a) - 1) / int(a);
        ASSERT_EQ(reduced.width(), rw);
        ASSERT_EQ(reduced.height(), rh);
        std::vector<std::uint16_t> want;
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                for (std::size_t k = 0; k < e; ++k)
                    want.push_back(stored[(std::size_t(y) * a * std::size_t(sw) + std::size_t(x) * a) * e + k]);
        EXPECT_EQ(planeElements(reduced), want) << "reduced by " << a;
    }
}

std::vector<int> huntSeeds(const char* text)
{
    // "1-400" or "3,17,99".
    std::vector<int> seeds;
    for (const QString& part : QString::fromLatin1(text).split(',', Qt::SkipEmptyParts)) {
        const QStringList range = part.split('-');
        const int from = range[0].toInt(), to = range.size() > 1 ? range[1].toInt() : from;
        for (int s = from; s <= to; ++s)
            seeds.push_back(s);
    }
    return seeds;
}

void readSeeds(const std::vector<int>& seeds)
{
    QTemporaryDir dir;
    Descriptions descriptions;
    for (const Case& c : writeCases(dir, seeds, &descriptions))
        checkCase(c, descriptions);
}

} // namespace

TEST(PngSeeded, WrittenByTheRulesReadAsTheirModel)
{
    // Chosen to cover every colour type, depth, interlace, orientation,
    // profile chunk, shape and deflate layout the writer draws; 587 and 2650
    // hold Paeth ties between the row above and the corner.
    readSeeds({19, 36, 126, 141, 144, 148, 197, 242, 267, 282, 294, 319, 324, 412, 449, 455, 528, 587, 694, 934, 1020,
               1839, 1922, 2053, 2099, 2140, 2194, 2264, 2319, 2609, 2650, 2815});
}

// ORVIK_PNG_HUNT_SEEDS="1-2000" to hunt.
TEST(PngSeeded, DISABLED_HuntReading)
{
    const char* text = std::getenv("ORVIK_PNG_HUNT_SEEDS");
    readSeeds(huntSeeds(text ? text : "1-200"));
}

namespace {

// One random plane and the options it is saved with.
struct SaveCase {
    int seed = 0;
    PixelPlane plane;
    SaveSetup setup;
    bool alphaSaved = false;
    QString profileName; // empty: no profile chunk
    double dpiX = 72, dpiY = 72;
    int unit = 2; // of the metadata's resolution
};

SaveCase makeSaveCase(int seed)
{
    std::mt19937 r{std::uint32_t(seed)};
    auto pick = [&](int n) { return int(r() % std::uint32_t(n)); };
    SaveCase c;
    c.seed = seed;
    const bool grey = pick(2);
    const bool alpha = pick(2);
    const bool deep = pick(2);
    const Orvik::ISize sizes[] = {{1, 1}, {1, 1 + pick(20)}, {1 + pick(20), 1}, {3, 2}, {1 + pick(70), 1 + pick(70)},
                                  {1 + pick(9), 60 + pick(140)}};
    const Orvik::ISize size = sizes[pick(6)];
    const ChannelSet set = ChannelSet((grey ? 0x2u : 0x1Cu) | (alpha ? 0x2000u : 0u));
    c.plane = PixelPlane(set, deep ? kTypeUInt16 : kTypeUInt8, size);
    const std::size_t n = std::size_t(size.width) * std::size_t(size.height);
    const int look = pick(3);
    for (int id : c.plane.getChannels()) {
        std::vector<std::uint16_t> v(n);
        const std::uint16_t few[3] = {std::uint16_t(r()), std::uint16_t(r()), std::uint16_t(r())};
        for (std::size_t i = 0; i < n; ++i)
            v[i] = look == 0   ? std::uint16_t(r())
                   : look == 1 ? few[r() % 3]
                               : std::uint16_t(i * 977 + std::size_t(id) * 31);
        DataChannel& ch = *c.plane.getWritableChannel(id);
        if (deep) {
            setData(ch, c.plane.rect(), v.data(), 0);
        } else {
            std::vector<std::uint8_t> b(n);
            for (std::size_t i = 0; i < n; ++i)
                b[i] = std::uint8_t(v[i] >> (look == 2 ? 0 : 8));
            setData(ch, c.plane.rect(), b.data(), 0);
        }
    }
    SaveSetup& s = c.setup;
    s.alphaFeature = pick(4) != 0;
    s.profileFeature = pick(3) != 0;
    s.interlaced = pick(2);
    s.level = pick(10);
    s.resolution = pick(3) != 0;
    c.alphaSaved = alpha && s.alphaFeature;
    const int model = grey ? 1 : 2;
    auto* manager = cManagerCMM_Profile::instance();
    const auto working = manager->getProfile(manager->workingProfileName(model));
    if (pick(2)) {
        // An RGB profile on a grey plane cannot go into a grey file.
        const auto wide = OrvikTest::wideGamutLinearProfile();
        c.plane.setProfile(Orvik::CMM::toProfileRef(wide));
        c.profileName = s.profileFeature && !grey ? wide->getDescription() : working->getDescription();
    } else if (pick(4)) {
        c.plane.setProfile(Orvik::CMM::toProfileRef(working));
        c.profileName = working->getDescription();
    } else {
        c.profileName = s.profileFeature ? QString() : working->getDescription();
    }
    if (pick(2)) {
        c.dpiX = 1 + pick(1200) + pick(100) / 100.0;
        c.dpiY = pick(2) ? c.dpiX : 1 + pick(1200) + pick(100) / 100.0;
        c.unit = pick(2) ? 2 : 3;
        s.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        auto& section = s.meta.detach()->SectionForEdit("/STD");
        section.detach()->SetValue("XResolution", c.dpiX);
        section.detach()->SetValue("YResolution", c.dpiY);
        section.detach()->SetValue("ResolutionUnit", c.unit);
    }
    return c;
}

// Pixels per metre of a resolution in the metadata's unit.
std::uint32_t perMetre(double v, int unit)
{
    return std::uint32_t(std::llround(unit == 3 ? v * 100.0 : v * 10000.0 / 254.0));
}

void saveSeeds(const std::vector<int>& seeds)
{
    QTemporaryDir dir;
    std::vector<SaveCase> cases;
    QString script = "cd '" + dir.path() + "'\n";
    QStringList names;
    for (int seed : seeds) {
        SaveCase c = makeSaveCase(seed);
        const QByteArray file = saveToBytes(c.plane, c.setup);
        ASSERT_FALSE(file.isEmpty()) << "seed " << seed;
        const QString name = QString("s%1").arg(seed);
        OrvikTest::writeFileBytes(dir.filePath(name + ".png"), file);
        names << name + ".png";
        cases.push_back(std::move(c));
    }
    const QString all = names.join(' ');
    script += "pngcheck -v " + all + " > check.txt; echo $? >> check.txt\n";
    script += "convert " + all + " -depth 16 rgba:all.rgba\n";
    script += "exiftool -j -n -PNG:all -ICC_Profile:ColorSpaceData " + all + " > exif.json\n";
    // A file, not an argument: a long hunt passes the argument size limit.
    OrvikTest::writeFileBytes(dir.filePath("peers.sh"), script.toUtf8());
    QByteArray out;
    ASSERT_TRUE(runTool("sh", {dir.filePath("peers.sh")}, &out)) << out.toStdString();
    QHash<QString, QJsonObject> exif;
    for (const QJsonValue v : QJsonDocument::fromJson(OrvikTest::fileBytes(dir.filePath("exif.json"))).array())
        exif.insert(v.toObject()["SourceFile"].toString(), v.toObject());
    const QByteArray check = OrvikTest::fileBytes(dir.filePath("check.txt"));
    EXPECT_TRUE(check.trimmed().endsWith("\n0")) << check.toStdString();
    // ImageMagick's decodes as RGBA 16, one after the other.
    const QByteArray rgba = OrvikTest::fileBytes(dir.filePath("all.rgba"));
    int at = 0;
    for (const SaveCase& c : cases) {
        const QString name = QString("s%1").arg(c.seed);
        const SaveSetup& s = c.setup;
        SCOPED_TRACE(QString("seed %1: %2x%3 %4 alpha %5 interlaced %6 level %7 resolution %8")
                         .arg(c.seed)
                         .arg(c.plane.width())
                         .arg(c.plane.height())
                         .arg(c.plane.defaultType() == kTypeUInt16 ? "16-bit" : "8-bit")
                         .arg(c.alphaSaved)
                         .arg(s.interlaced)
                         .arg(s.level)
                         .arg(s.resolution)
                         .toStdString());
        EXPECT_TRUE(check.contains("No errors detected in " + name.toLatin1() + ".png")) << check.toStdString();
        const bool deep = c.plane.defaultType() == kTypeUInt16;
        Rgba want = planeRgba(c.plane);
        if (!c.alphaSaved)
            want = withFullAlpha(want, deep ? 65535 : 255);
        ASSERT_LE(std::size_t(at) + want.px.size() * 2, std::size_t(rgba.size()));
        std::vector<std::uint16_t> theirs(want.px.size());
        for (std::size_t i = 0; i < theirs.size(); ++i, at += 2)
            theirs[i] = std::uint16_t(std::uint8_t(rgba[at]) | std::uint8_t(rgba[at + 1]) << 8);
        for (std::uint16_t& v : want.px)
            v = deep ? v : std::uint16_t(v * 257);
        EXPECT_EQ(theirs, want.px);
        // exiftool's reading of the chunks.
        const QJsonObject e = exif.value(name + ".png");
        ASSERT_FALSE(e.isEmpty());
        EXPECT_EQ(e["ImageWidth"].toInt(), c.plane.width());
        EXPECT_EQ(e["ImageHeight"].toInt(), c.plane.height());
        EXPECT_EQ(e["BitDepth"].toInt(), deep ? 16 : 8);
        EXPECT_EQ(e["ColorType"].toInt(), (c.plane.hasChannel(kChGray) ? 0 : 2) | (c.alphaSaved ? 4 : 0));
        EXPECT_EQ(e["Interlace"].toInt(), s.interlaced ? 1 : 0);
        EXPECT_TRUE(e["Software"].toString().startsWith("ORVIK ")) << describe(e);
        // tIME holds universal time: the save's, give or take the run.
        QDateTime stamp = QDateTime::fromString(e["ModifyDate"].toString(), "yyyy:MM:dd HH:mm:ss");
        stamp.setTimeSpec(Qt::UTC);
        EXPECT_LT(std::abs(stamp.secsTo(QDateTime::currentDateTimeUtc())), 600) << describe(e);
        // The profile chunk's keyword.
        EXPECT_EQ(e["ProfileName"].toString().toStdString(), c.profileName.toStdString()) << describe(e);
        if (!c.profileName.isEmpty())
            EXPECT_EQ(e["ColorSpaceData"].toString().toStdString(), c.plane.hasChannel(kChGray) ? "GRAY" : "RGB ")
                << describe(e);
        if (s.resolution) {
            const bool meta = bool(s.meta);
            EXPECT_EQ(e["PixelUnits"].toInt(), 1);
            EXPECT_EQ(e["PixelsPerUnitX"].toDouble(), meta ? perMetre(c.dpiX, c.unit) : 2835u) << describe(e);
            EXPECT_EQ(e["PixelsPerUnitY"].toDouble(), meta ? perMetre(c.dpiY, c.unit) : 2835u) << describe(e);
        } else {
            EXPECT_FALSE(e.contains("PixelsPerUnitX")) << describe(e);
        }
        // And ours, back as saved.
        const Loaded back = loadPng(OrvikTest::fileBytes(dir.filePath(name + ".png")));
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        Rgba mine = planeRgba(back.plane);
        for (std::uint16_t& v : mine.px)
            v = deep ? v : std::uint16_t(v * 257);
        EXPECT_EQ(mine.px, want.px);
    }
}

} // namespace

TEST(PngSeeded, SavedWithRandomOptionsReadByPeersAsSaved)
{
    saveSeeds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 45});
}

// ORVIK_PNG_HUNT_SEEDS="1-300" to hunt.
TEST(PngSeeded, DISABLED_HuntSaving)
{
    const char* text = std::getenv("ORVIK_PNG_HUNT_SEEDS");
    saveSeeds(huntSeeds(text ? text : "1-100"));
}
