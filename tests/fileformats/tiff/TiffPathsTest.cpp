// Tiles, separate planes, the reduced read and the preview: every layout of
// an image reads as the reference path (interleaved strips) reads it, every
// reduced pixel is the source pixel (f X, f Y) and every preview pixel the
// image pixel (G X, G Y), for tile sizes that f and G divide and that they
// do not.
#include "TiffPathBuild.h"

#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TiffPathsTest {

using namespace TiffPathTest;

// Gives a fixed pseudo-random value for each position and sample, with unsigned arithmetic
// wrapping modulo 2^32. Every layout of an image therefore stores the same values, while a
// mixed-up tile, row or plane is very likely to give different ones.
std::uint32_t mix(std::uint32_t x, std::uint32_t y, std::uint32_t k)
{
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ (k + 1) * 0xC2B2AE3Du;
    // Folds high bits into the low ones, which matters because callers take remainders as well as
    // top bits.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 13);
}

// Copies the bytes, since reading a float through an integer pointer is undefined behaviour.
std::uint32_t floatBits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

std::uint64_t doubleBits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

// Values in about [-0.25, 1.25] as stored items of each width, and now and
// then any pattern at all.
std::uint64_t floatSample(unsigned bits, std::uint32_t h)
{
    // The remainder 0 gives -0.25 and 1499 gives 1.249, so some samples lie below 0 and some above
    // 1 and have to be limited on reading.
    const double v = double(h % 1500) / 1000.0 - 0.25;
    // About one sample in 17 is a raw pattern, which can be a NaN, an infinity or a subnormal. For
    // 16 and 24 bits the excess high bits are masked off when the row is packed.
    if (h % 17 == 0)
        return bits == 64 ? (std::uint64_t(h) << 32 | mix(h, 1, 2)) : h;
    switch (bits) {
    // Patterns below 0x3E00 are halves from 0 to just under 1.5, 1.0 being 0x3C00. The sign bit is
    // added where v is negative, in about one case of six.
    case 16: return h % 0x3E00u | (v < 0 ? 0x8000u : 0u);
    // The same range for 24-bit items: 0x3F0000 is 1.0 and 0x3F8000 is 1.5.
    case 24: return h % 0x3F8000u | (v < 0 ? 0x800000u : 0u);
    case 32: return floatBits(float(v));
    default: return doubleBits(v);
    }
}

// Returns 16-bit values, all reds first, then greens, then blues. The result depends only on the
// number of entries, so a test can call it again to work out the colours it expects.
std::vector<std::uint32_t> colourMap(std::uint32_t entries)
{
    std::vector<std::uint32_t> map(3 * entries);
    for (std::uint32_t i = 0; i < 3 * entries; ++i)
        map[i] = mix(i, 7, 7) & 0xFFFF;
    return map;
}

struct Kind {
    const char* what;
    Image image;
};

std::vector<Kind> kinds()
{
    // Neither side is a multiple of the tile sides 12, 16 and 20, and the height is no multiple of
    // 4, 5 or 7. Right and bottom tiles therefore reach past the image and strips of those heights
    // end with a shorter one.
    const std::uint32_t W = 37, H = 23;
    auto integer = [](unsigned bits) {
        return [bits](std::uint32_t x, std::uint32_t y, std::uint32_t k) {
            // Two hashes form a 64-bit value whose top bits are kept. For 4 bits the shift is 60,
            // and for 64 bits it is 0 and both halves are stored.
            return (std::uint64_t(mix(x, y, k)) << 32 | mix(y, x, k)) >> (64 - bits);
        };
    };
    auto floating = [](unsigned bits) {
        return [bits](std::uint32_t x, std::uint32_t y, std::uint32_t k) { return floatSample(bits, mix(x, y, k)); };
    };
    // Indices mostly inside a map of 200 entries.
    auto index = [](unsigned bits) {
        // Sample 0 is the index. The remainder reaches 209 while the map has 200 entries, so 200
        // to 209 test an index past its end. The other sample is alpha and uses the full range of
        // its width.
        return [bits](std::uint32_t x, std::uint32_t y, std::uint32_t k) {
            return std::uint64_t(k == 0 ? mix(x, y, 0) % 210 : mix(x, y, k) >> (32 - bits));
        };
    };
    // After the name come width, height, samples, bits, photometric, the sample function and extra
    // tags. Tag 338 lists the extra samples, 339 the sample formats (2 signed, 3 float) and 320
    // the colour map.
    std::vector<Kind> out = {
        {"RGB 8", {W, H, 3, 8, 2, integer(8), {}}},
        {"RGBA 16", {W, H, 4, 16, 2, integer(16), {{338, {2}}}}},
        {"gray 16, min-is-white", {W, H, 1, 16, 0, integer(16), {}}},
        {"gray and alpha 8", {W, H, 2, 8, 1, integer(8), {{338, {2}}}}},
        {"gray and alpha 12, min-is-white", {W, H, 2, 12, 0, integer(12), {{338, {2}}}}},
        {"Lab 8", {W, H, 3, 8, 8, integer(8), {}}},
        {"Lab 16", {W, H, 3, 16, 8, integer(16), {}}},
        {"palette 8 with alpha", {W, H, 2, 8, 3, index(8), {{338, {2}}, {320, colourMap(200)}}}},
        {"palette 4", {W, H, 1, 4, 3, integer(4), {{320, colourMap(16)}}}},
        {"RGBA 8 associated", {W, H, 4, 8, 2, integer(8), {{338, {1}}}}},
        {"CMYK 24", {W, H, 4, 24, 5, integer(24), {}}},
        {"gray 32", {W, H, 1, 32, 1, integer(32), {}}},
        {"RGB 16 signed", {W, H, 3, 16, 2, integer(16), {{339, {2, 2, 2}}}}},
        {"gray and alpha 8 signed, min-is-white", {W, H, 2, 8, 0, integer(8), {{338, {2}}, {339, {2, 2}}}}},
        {"RGBA 8 signed associated", {W, H, 4, 8, 2, integer(8), {{338, {1}}, {339, {2, 2, 2, 2}}}}},
        {"gray 64 signed", {W, H, 1, 64, 1, integer(64), {{339, {2}}}}},
        {"RGB float 32", {W, H, 3, 32, 2, floating(32), {{339, {3, 3, 3}}}}},
        {"gray and alpha half", {W, H, 2, 16, 1, floating(16), {{338, {2}}, {339, {3, 3}}}}},
        {"Lab float 24", {W, H, 3, 24, 8, floating(24), {{339, {3, 3, 3}}}}},
        {"gray float 64, min-is-white", {W, H, 1, 64, 0, floating(64), {{339, {3}}}}},
        {"palette float 32", {W, H, 1, 32, 3,
                              [](std::uint32_t x, std::uint32_t y, std::uint32_t) {
                                  // Gives indices from -10.0 to 219.9 in steps of a tenth, so
                                  // negative, fractional and too large float indices all occur
                                  // with a map of 200 entries.
                                  return std::uint64_t(floatBits(float(mix(x, y, 0) % 2300) / 10.0f - 10.0f));
                              },
                              {{339, {3}}, {320, colourMap(200)}}}},
    };
    return out;
}

// One of the two values is zero in each form used here. A factor of 1 is the full read through the
// reduced path.
struct Form {
    std::uint32_t factor;      // readReduced
    std::uint32_t previewSize; // readWithPreview when factor is 0
};

// The reference plane's pixels at (step X, step Y).
std::vector<std::uint32_t> picked(const std::vector<std::uint32_t>& all, const PixelPlane& plane, std::uint32_t step)
{
    // Takes pixels 0, step, 2 * step and so on in both directions, which rounds the size up. With
    // step 3, the 37 columns give 13 picks, 0 to 36, and the 23 rows give 8, 0 to 21.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < plane.height(); y += int(step))
        for (int x = 0; x < plane.width(); x += int(step)) {
            const std::vector<std::uint32_t> p = pixelOf(all, plane, x, y);
            out.insert(out.end(), p.begin(), p.end());
        }
    return out;
}

TEST(TiffPaths, EveryLayoutAndFormReadsAsTheReferencePath)
{
    // The values are layout, rows per strip, tile width, tile length, tile depth, differencing and
    // big-endian order. Strip layouts ignore the tile values, and tile layouts ignore the rows per
    // strip.
    const std::vector<std::pair<const char*, Geometry>> geometries = {
        {"strips of 5, differencing", {Layout::Strips, 5, 16, 16, 1, true, false}},
        {"planar strips of 4", {Layout::PlanarStrips, 4, 16, 16, 1, false, false}},
        {"planar strips of 1, differencing, MM", {Layout::PlanarStrips, 1, 16, 16, 1, true, true}},
        {"tiles 16", {Layout::Tiles, 0, 16, 16, 1, false, false}},
        {"tiles 16, differencing, MM", {Layout::Tiles, 0, 16, 16, 1, true, true}},
        {"tiles 12 x 20", {Layout::Tiles, 0, 12, 20, 1, false, false}},
        {"strips of 7, differencing, MM", {Layout::Strips, 7, 16, 16, 1, true, true}},
        {"tiles 12 x 20, differencing", {Layout::Tiles, 0, 12, 20, 1, true, false}},
        {"planar tiles 20 x 12, differencing, MM", {Layout::PlanarTiles, 0, 20, 12, 1, true, true}},
        {"one tile 48, depth 2", {Layout::Tiles, 0, 48, 48, 2, false, false}},
        {"tiles 16, depth 2", {Layout::Tiles, 0, 16, 16, 2, false, false}},
        {"planar tiles 16, differencing", {Layout::PlanarTiles, 0, 16, 16, 1, true, false}},
        {"planar tiles 20 x 12, MM", {Layout::PlanarTiles, 0, 20, 12, 1, false, true}},
    };
    // Factors that divide the tiles and that do not, one above a tile side;
    // preview sizes giving G = 8, 4 and 2.
    const Form forms[] = {{1, 0}, {2, 0}, {3, 0}, {20, 0}, {0, 4}, {0, 5}, {0, 10}};
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        PixelPlane reference;
        // The default geometry is one little-endian strip without differencing. All other layouts
        // are compared with what this read returns, so the test shows that the paths agree, not
        // that the colours are right.
        const QString error = readFile(build(kind.image, {}).bytes(), reference);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const std::vector<std::uint32_t> ref = anyElements(reference);
        for (const auto& [name, geometry] : geometries) {
            SCOPED_TRACE(name);
            const QByteArray bytes = build(kind.image, geometry).bytes();
            for (const Form& form : forms) {
                SCOPED_TRACE(::testing::Message() << "factor " << form.factor << ", preview " << form.previewSize);
                // Reading uses up the strips of an opened file, so each form starts with a new
                // one.
                Opened f(bytes);
                ASSERT_TRUE(f.layout());
                PixelPlane plane, preview;
                const QString message = errorOf([&] {
                    if (form.factor)
                        f.tiff->readImage(plane, form.factor, nullptr);
                    else
                        f.tiff->readImageWithPreview(plane, preview, form.previewSize, nullptr);
                });
                ASSERT_TRUE(message.isEmpty()) << message.toStdString();
                if (form.factor) {
                    const std::uint32_t fac = form.factor;
                    // The size is rounded up. Factor 20 gives (37 + 19) / 20 = 2 columns, from
                    // source columns 0 and 20, although the second block of 20 is not complete.
                    ASSERT_EQ(plane.width(), int((37 + fac - 1) / fac));
                    ASSERT_EQ(plane.height(), int((23 + fac - 1) / fac));
                    EXPECT_EQ(anyElements(plane), picked(ref, reference, fac));
                    continue;
                }
                // Making a preview must not change the full image read along with it.
                EXPECT_EQ(anyElements(plane), ref);
                // G is the largest power of two that keeps the longer side, divided by G, at or
                // above the preview size. For size 5, 37 / 4 = 9.25 is enough and 37 / 8 = 4.6 is
                // not, so G is 4.
                const std::uint32_t g = form.previewSize == 4 ? 8 : form.previewSize == 5 ? 4 : 2;
                ASSERT_EQ(preview.width(), int((37 + g - 1) / g));
                ASSERT_EQ(preview.height(), int((23 + g - 1) / g));
                EXPECT_EQ(anyElements(preview), picked(ref, reference, g));
            }
        }
    }
}

// A buffer that remembers every position it was sent to.
class Seeks : public QBuffer {
public:
    // Notes the position and passes the call on, so the reader gets the same data as from a plain
    // buffer.
    bool seek(qint64 pos) override
    {
        at.push_back(pos);
        return QBuffer::seek(pos);
    }
    std::vector<qint64> at;
};

// The offsets of a file's strips or tiles, in list order.
std::vector<qint64> blockOffsets(const TiffBuild& b)
{
    const QByteArray bytes = b.bytes();
    std::vector<qint64> out;
    qint64 from = 0;
    for (const QByteArray& block : b.strips) {
        // The search goes on one byte after the previous match, so a block equal to an earlier one
        // is found at its own place. This needs blocks that lie in the file in list order and byte
        // for byte, as in the uncompressed images passed in here.
        const qint64 at = bytes.indexOf(block, int(from));
        out.push_back(at);
        from = at + 1;
    }
    return out;
}

// The seeks that a read makes to block offsets, and its step count.
struct Trace {
    std::vector<qint64> seeks;
    int steps = 0;
    QString error;
};

// Reads an image once and returns which blocks were sought, in order, and how many progress steps
// were reported. With a previewSize other than 0 the preview read is used and the factor has no
// effect.
Trace trace(const TiffBuild& b, std::uint32_t factor, std::uint32_t previewSize = 0)
{
    Seeks device;
    device.setData(b.bytes());
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    Trace t;
    if (!tiff.readDirectories(makeContainerNode())) {
        t.error = QStringLiteral("false");
        return t;
    }
    // Drops the seeks made while the directories were read, which leaves those of the image read.
    device.at.clear();
    // With -1 the reads run to their end, and the object only counts the reports.
    OrvikTest::CancelAfter progress(-1);
    PixelPlane plane, preview;
    t.error = errorOf([&] {
        if (previewSize)
            tiff.readImageWithPreview(plane, preview, previewSize, &progress);
        else
            tiff.readImage(plane, factor, &progress);
    });
    const std::vector<qint64> offsets = blockOffsets(b);
    // Keeps only seeks to the start of a block. Repeated ones stay in the list, so a block read
    // twice would make the comparison fail.
    for (qint64 s : device.at)
        if (std::count(offsets.begin(), offsets.end(), s))
            t.seeks.push_back(s);
    t.steps = progress.reports();
    return t;
}

// An 8-bit image whose values can be worked out by hand as x + 3y + 50k, modulo 256. Sample 0 of
// pixel (15, 15) is 15 + 45 = 60.
Image rampImage(std::uint32_t w, std::uint32_t h, std::uint32_t spp, std::uint32_t photometric)
{
    return {w, h, spp, 8, photometric,
            [](std::uint32_t x, std::uint32_t y, std::uint32_t k) { return std::uint64_t(x + 3 * y + 50 * k); }, {}};
}

TEST(TiffPaths, OffsetsInListOrderAndProgressSteps)
{
    // 100 x 70 in 64 x 64 tiles: four tiles, four steps.
    {
        const TiffBuild b = build(rampImage(100, 70, 1, 1), {Layout::Tiles, 0, 64, 64});
        const Trace t = trace(b, 1);
        EXPECT_EQ(t.seeks, blockOffsets(b));
        EXPECT_EQ(t.steps, 4);
    }
    // RGB in separate planes, 2 x 2 tiles: twelve offsets in order, twelve steps.
    {
        const TiffBuild b = build(rampImage(32, 32, 3, 2), {Layout::PlanarTiles, 0, 16, 16});
        ASSERT_EQ(b.strips.size(), 12u);
        // Size 0 is the plain read and 2 the one with a preview. Both must give the same seeks and
        // steps, so the preview is filled in the same pass and no tile is read again for it.
        for (std::uint32_t previewSize : {0u, 2u}) {
            const Trace t = trace(b, 1, previewSize);
            EXPECT_EQ(t.seeks, blockOffsets(b));
            EXPECT_EQ(t.steps, 12);
        }
    }
    // f = 3 on 10 x 10 (and 10 x 11) in strips of one row: rows 1, 2, 4, 5,
    // 7, 8 decoded and dropped, row 10 never read.
    for (std::uint32_t h : {10u, 11u}) {
        const TiffBuild b = build(rampImage(10, h, 1, 1), {Layout::Strips, 1});
        const std::vector<qint64> offsets = blockOffsets(b);
        const Trace t = trace(b, 3);
        EXPECT_EQ(t.seeks, std::vector<qint64>(offsets.begin(), offsets.begin() + 10)) << h;
        // A step belongs to each row that is kept, here 0, 3, 6 and 9, and not to each strip that
        // is decoded.
        EXPECT_EQ(t.steps, 4);
    }
    // Separate planes, f = 2, H = 6, one row a strip: rows 0 to 4 of each
    // plane, plane 1 from the seventh offset.
    {
        const TiffBuild b = build(rampImage(4, 6, 3, 2), {Layout::PlanarStrips, 1});
        const std::vector<qint64> o = blockOffsets(b);
        const Trace t = trace(b, 2);
        // Each plane has six offsets. Rows 0, 2 and 4 are kept, so row 5 is never needed and o[5],
        // o[11] and o[17] are missing. Three kept rows in three planes make the nine steps.
        const std::vector<qint64> expected = {o[0], o[1], o[2], o[3], o[4], o[6], o[7], o[8],
                                              o[9], o[10], o[12], o[13], o[14], o[15], o[16]};
        EXPECT_EQ(t.seeks, expected);
        EXPECT_EQ(t.steps, 9);
    }
    // A factor above both sides: one pixel, one strip.
    {
        const TiffBuild b = build(rampImage(5, 4, 1, 1), {Layout::Tiles, 0, 16, 16});
        PixelPlane plane;
        Opened f(b.bytes());
        ASSERT_TRUE(f.layout());
        f.tiff->readImage(plane, 9, nullptr);
        // A gray image without alpha reads as two channels, the value and an opaque 255.
        EXPECT_EQ(elements(plane), (std::vector<std::uint32_t>{0, 255}));
    }
    // Tiles smaller than f: only the tiles that hold a pick are read.
    {
        // The image is three tiles wide. The picks are columns 0 and 20, in the tiles that start
        // at 0 and 16; the third tile starts at 32 and holds none.
        const TiffBuild b = build(rampImage(40, 8, 1, 1), {Layout::Tiles, 0, 16, 16});
        const std::vector<qint64> o = blockOffsets(b);
        EXPECT_EQ(trace(b, 20).seeks, (std::vector<qint64>{o[0], o[1]}));
    }
}

TEST(TiffPaths, TileOneByteShortKeepsEarlierTiles)
{
    TiffBuild b = build(rampImage(32, 16, 1, 1), {Layout::Tiles, 0, 16, 16});
    // Places the pixel data at the end of the file, so that cutting the last byte shortens the
    // second tile and leaves the directory whole.
    b.stripsLast = true;
    const QByteArray bytes = b.bytes();
    PixelPlane plane;
    EXPECT_EQ(readFile(bytes.left(bytes.size() - 1), plane), QStringLiteral("Read error!"));
    const std::vector<std::uint32_t> all = elements(plane);
    // The last pixel of the first tile is there with its value 60. Its alpha is still 0, because a
    // gray image without alpha gets its opaque 255 only once the tiles are read.
    EXPECT_EQ(pixelOf(all, plane, 15, 15), (std::vector<std::uint32_t>{60, 0}));
    // The first pixel of the short tile stays zero, so no part of an incomplete tile reaches the
    // plane.
    EXPECT_EQ(pixelOf(all, plane, 16, 0), (std::vector<std::uint32_t>{0, 0}));
}

using OrvikTest::CancelAfter;

// Strips of a tall image go into the plane in bands of rows: every row
// reads as the tiles read it, whole bands, the last part band and a read
// cancelled inside the third band, which keeps exactly its finished rows.
TEST(TiffPaths, TallStripsReadAsTilesAcrossBands)
{
    const std::uint32_t W = 9, H = 150;
    auto integer = [](unsigned bits) {
        return [bits](std::uint32_t x, std::uint32_t y, std::uint32_t k) {
            return std::uint64_t(mix(x, y, k) >> (32 - bits));
        };
    };
    const Kind tall[] = {
        {"RGBA 16", {W, H, 4, 16, 2, integer(16), {{338, {2}}}}},
        {"gray and alpha 8, min-is-white", {W, H, 2, 8, 0, integer(8), {{338, {2}}}}},
        {"RGBA 8 associated", {W, H, 4, 8, 2, integer(8), {{338, {1}}}}},
    };
    const Geometry stripGeometries[] = {
        {Layout::Strips, 5, 16, 16, 1, false, false},
        {Layout::Strips, 7, 16, 16, 1, true, true},
    };
    // 137 is a multiple of neither 5 nor 7, so the read stops in the middle of a strip in both
    // geometries.
    const std::uint32_t kept = 137; // rows finished when step 136 cancels
    for (const Kind& kind : tall) {
        SCOPED_TRACE(kind.what);
        // Here the tiled read is the reference, since the strip path is what is being tested.
        PixelPlane reference;
        ASSERT_TRUE(readFile(build(kind.image, {Layout::Tiles, 0, 16, 16}).bytes(), reference).isEmpty());
        const std::vector<std::uint32_t> ref = elements(reference);
        for (const Geometry& geometry : stripGeometries) {
            SCOPED_TRACE(geometry.predictor ? "differencing, MM" : "plain");
            const QByteArray bytes = build(kind.image, geometry).bytes();
            PixelPlane plane;
            ASSERT_TRUE(readFile(bytes, plane).isEmpty());
            EXPECT_EQ(elements(plane), ref);
            // Steps count from 0 and row 136 is finished before its step cancels, which leaves
            // rows 0 to 136 in the plane, 137 in all.
            CancelAfter progress(int(kept) - 1);
            PixelPlane part;
            EXPECT_EQ(readFile(bytes, part, {}, &progress), QStringLiteral("Canceled by user"));
            const std::vector<std::uint32_t> got = elements(part);
            // The number of elements in the finished rows. It can use the stored sample count
            // because these images all have alpha, so the plane has as many channels as the file
            // has samples.
            const std::size_t cut = std::size_t(kept) * W * kind.image.spp;
            // A cancelled read still leaves a plane of the full size, and the two ranges below
            // depend on it.
            ASSERT_EQ(got.size(), ref.size());
            EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.begin() + cut),
                      std::vector<std::uint32_t>(ref.begin(), ref.begin() + cut));
            // Rows past the cut must be zero. Rows decoded but not yet finished may not show up
            // there.
            EXPECT_EQ(std::vector<std::uint32_t>(got.begin() + cut, got.end()),
                      std::vector<std::uint32_t>(got.size() - cut, 0));
        }
        // A preview of 75 rows (G = 2) spans more than one band of rows.
        const Geometry previewGeometries[] = {stripGeometries[0], stripGeometries[1],
                                              {Layout::PlanarStrips, 4, 16, 16, 1, false, false},
                                              {Layout::Tiles, 0, 16, 16, 1, true, false}};
        for (const Geometry& geometry : previewGeometries) {
            Opened f(build(kind.image, geometry).bytes());
            ASSERT_TRUE(f.layout());
            PixelPlane plane, preview;
            // 150 / 2 = 75 is at least 40 and 150 / 4 = 37.5 is not, so G is 2.
            f.tiff->readImageWithPreview(plane, preview, 40, nullptr);
            ASSERT_EQ(preview.height(), int(H / 2));
            EXPECT_EQ(anyElements(plane), anyElements(reference));
            EXPECT_EQ(anyElements(preview), picked(anyElements(reference), reference, 2));
        }
    }
}

TEST(TiffPaths, PalettePlanesWithAlphaPreviewInTheSecondPass)
{
    Image image = rampImage(32, 32, 2, 3);
    image.tags = {{338, {2}}, {320, colourMap(256)}};
    for (Layout layout : {Layout::PlanarTiles, Layout::PlanarStrips}) {
        // Tiles report one step per tile and strips one per row. The 32 x 32 index plane has four
        // tiles or 32 rows, so its last step is number 3 or 31.
        const bool tiled = layout == Layout::PlanarTiles;
        const TiffBuild b = build(image, {layout, 8, 16, 16});
        // Stopped at the last step of the colour pass.
        CancelAfter progress(tiled ? 3 : 31);
        Opened f(b.bytes());
        ASSERT_TRUE(f.layout());
        PixelPlane plane, preview;
        EXPECT_EQ(errorOf([&] { f.tiff->readImageWithPreview(plane, preview, 4, &progress); }),
                  QStringLiteral("Canceled by user"));
        ASSERT_EQ(preview.width(), 4);
        // The preview has 4 x 4 pixels of four channels. All are still zero because it is filled
        // with the alpha plane, when colour and alpha are both known.
        EXPECT_EQ(anyElements(preview), std::vector<std::uint32_t>(4 * 4 * 4, 0));
        const std::vector<std::uint32_t> all = elements(plane);
        // Entry i has its red at i, green at 256 + i and blue at 512 + i. The shift by 8 below
        // takes the high byte of each 16-bit colour for the 8-bit plane.
        const std::vector<std::uint32_t> map = colourMap(256);
        // Pixel (5, 9): index 5 + 27, alpha not yet read.
        EXPECT_EQ(pixelOf(all, plane, 5, 9),
                  (std::vector<std::uint32_t>{map[32] >> 8, map[256 + 32] >> 8, map[512 + 32] >> 8, 0}));
    }
}

TEST(TiffPaths, PreviewFactors)
{
    struct Row {
        std::uint32_t w, h;
        int pw, ph;
    };
    // Source size and expected preview size for a preview of 512. The longer side decides: 5000 /
    // 8 = 625 is enough and 5000 / 16 is not, and 300 / 8 rounds up to 38. A side of 1024 is
    // halved to exactly 512, whereas 1023 would fall below it and stays as it is.
    const Row rows[] = {{5000, 300, 625, 38}, {300, 5000, 38, 625},  {1500, 1000, 750, 500}, {2048, 2048, 512, 512},
                        {1024, 1, 512, 1},    {1000, 1000, 1000, 1000}, {1023, 1023, 1023, 1023}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.w << " x " << row.h);
        TiffBuild b = TiffBuild::image(row.w, row.h, 8, 1, 1);
        b.strips = {QByteArray(int(row.w * row.h), '\x20')};
        Opened f(b.bytes());
        ASSERT_TRUE(f.layout());
        PixelPlane plane, preview;
        f.tiff->readImageWithPreview(plane, preview, 512, nullptr);
        EXPECT_EQ(preview.width(), row.pw);
        EXPECT_EQ(preview.height(), row.ph);
    }
    // H = 10, G = 4: preview rows from source rows 0, 4 and 8.
    {
        const TiffBuild b = build(rampImage(8, 10, 1, 1), {Layout::Strips, 3});
        Opened f(b.bytes());
        ASSERT_TRUE(f.layout());
        PixelPlane plane, preview;
        f.tiff->readImageWithPreview(plane, preview, 2, nullptr);
        // Columns 0 and 4 of rows 0, 4 and 8 hold 0 and 4, 12 and 16, 24 and 28, each followed by
        // an opaque alpha. The three rows come from three different strips.
        EXPECT_EQ(elements(preview), (std::vector<std::uint32_t>{0, 255, 4, 255, 12, 255, 16, 255, 24, 255, 28, 255}));
    }
    // 5000 x 300 in 256 x 256 tiles: the last preview tile, (608, 0, 640,
    // 32), is clipped to the preview's 625 columns.
    {
        // With G = 8, preview pixel (X, Y) is source pixel (8X, 8Y), whose value is (X + 8Y) &
        // 255. The columns change by one from pixel to pixel, so a shift by a single preview
        // column shows.
        Image image{5000, 300, 1, 8, 1,
                    [](std::uint32_t x, std::uint32_t y, std::uint32_t) { return std::uint64_t((x / 8 + y) & 255); },
                    {}};
        Opened f(build(image, {Layout::Tiles, 0, 256, 256}).bytes());
        ASSERT_TRUE(f.layout());
        PixelPlane plane, preview;
        f.tiff->readImageWithPreview(plane, preview, 512, nullptr);
        ASSERT_EQ(preview.width(), 625);
        ASSERT_EQ(preview.height(), 38);
        const std::vector<std::uint32_t> all = elements(preview);
        // These are the corners and both sides of the tile seams, since a tile of 256 covers 256 /
        // 8 = 32 preview pixels: rows 31 and 32, columns 607 and 608. At (624, 37) the value is
        // (624 + 296) & 255 = 152.
        for (int y : {0, 31, 32, 37})
            for (int x : {0, 607, 608, 624})
                EXPECT_EQ(pixelOf(all, preview, x, y), (std::vector<std::uint32_t>{std::uint32_t((x + 8 * y) & 255), 255}))
                    << x << ", " << y;
    }
}

TEST(TiffPaths, HostileTiles)
{
    // The message is empty for a read that succeeds and "false" for a layout refused without a
    // message.
    struct Row {
        const char* what;
        TiffBuild file;
        const char* message;
    };
    // A 64 x 64 image with the given tile sides and one block of 256 bytes. A side of 2^31 by 16
    // would need four offsets and has one, yet the size message is expected, so the size is judged
    // before the offsets are counted.
    auto tiles = [](std::uint32_t tw, std::uint32_t tl) {
        TiffBuild b = TiffBuild::image(64, 64, 8, 1, 1);
        b.asTiles = true;
        b.tag(322, {tw}).tag(323, {tl});
        b.strips = {QByteArray(256, '\x10')};
        return b;
    };
    TiffBuild deep = tiles(16, 16);
    deep.tag(32998, {65535});
    // All 16 tiles have an offset and 16 * 16 * 65535 bytes, about 16 million, pass the size
    // limit. The read therefore gets as far as the data, where each tile has only 256 bytes.
    deep.strips = std::vector<QByteArray>(16, QByteArray(256, '\x10'));
    TiffBuild deepWide = tiles(256, 256);
    // 256 * 256 * 65535 is just under 2^32 bytes, so this depth is refused by size before any data
    // is read.
    deepWide.tag(32998, {65535});
    // One 64 x 64 tile covers the image and one offset is present, which leaves the depth of 0 as
    // the reason for the refusal.
    TiffBuild zeroDepth = tiles(64, 64);
    zeroDepth.tag(32998, {0});
    TiffBuild shortOffsets = tiles(16, 16);
    // A 64 x 64 image in 16 x 16 tiles needs 16 offsets, and one is missing.
    shortOffsets.strips = std::vector<QByteArray>(15, QByteArray(256, '\x10'));
    TiffBuild manyPlanes = TiffBuild::image(4, 4, 8, 200, 1);
    manyPlanes.tag(284, {2}, kShort);
    // One strip of 4 x 4 bytes for each of the 200 planes. Far more planes than the gray image
    // uses must still read without an error.
    for (int p = 0; p < 200; ++p)
        manyPlanes.strips.push_back(QByteArray(16, char(p)));
    const std::vector<Row> rows = {
        {"tile side 2^31", tiles(0x80000000u, 16), "Image is too large!"},
        {"tile of 2^31 - 1 by 2^31 - 1", tiles(0x7FFFFFFFu, 0x7FFFFFFFu), "Image is too large!"},
        {"TileDepth 65535 of small tiles", deep, "Read error!"},
        {"TileDepth 65535 of large tiles", deepWide, "Image is too large!"},
        {"TileDepth 0", zeroDepth, "false"},
        {"tile offsets short", shortOffsets, "false"},
        {"separate planes, 200 samples", manyPlanes, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PixelPlane plane;
        EXPECT_EQ(readFile(row.file.bytes(), plane).toStdString(), std::string(row.message));
    }
}

} // namespace TiffPathsTest
