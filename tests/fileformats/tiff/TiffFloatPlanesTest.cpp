// The members that read into float planes: integer samples of 24, 32 and 64
// bits, floating-point samples of 16, 24, 32 and 64 bits; their scaling,
// differencing, Lab, MinIsWhite and palette rules, byte orders and short
// items.
#include "TiffPathBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace TiffFloatPlanesTest {

using namespace TiffPathTest;

// Photometric codes as the TIFF standard numbers them: with 0 the smallest sample is white, with 1
// it is black. They go into the photometric field of the built image.
constexpr std::uint32_t kMinIsWhite = 0, kGray = 1, kPalette = 3, kLab = 8;

// Gives the bit pattern rather than the numeric value: bitsOf(1.0f) is 0x3F800000, held in the low
// 32 bits with zeros above. The 64-bit result lets float and double rows share one values vector.
// The argument's type picks the overload, so a row of 64-bit samples needs double literals (0.1,
// not 0.1f).
std::uint64_t bitsOf(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

std::uint64_t bitsOf(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

// One row of pixels whose samples are the values (the stored values, or
// before differencing when predictor is set); the plane's elements.
struct Row {
    // The tests fill these fields by position, so their order must not change. SampleFormat is 1
    // for unsigned, 2 for signed and 3 for floating point.
    unsigned bits = 32;
    std::uint32_t sampleFormat = 1;
    std::uint32_t spp = 1;
    std::uint32_t photometric = kGray;
    // Interleaved by pixel, with spp values to a pixel and each value in its low bits. The width
    // comes from dividing by spp, so values that do not fill a last pixel are dropped.
    std::vector<std::uint64_t> values;
    bool predictor = false;
    std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> tags = {};
};

Image imageOf(const Row& row)
{
    Image image;
    image.width = std::uint32_t(row.values.size() / row.spp);
    image.height = 1;
    image.spp = row.spp;
    image.bits = row.bits;
    image.photometric = row.photometric;
    const std::vector<std::uint64_t> values = row.values;
    const std::uint32_t spp = row.spp;
    // Captures copies, not the row, because the returned image keeps this function after the
    // caller's temporary Row is gone.
    image.raw = [values, spp](std::uint32_t x, std::uint32_t, std::uint32_t k) {
        // With 3 samples per pixel, sample 2 of pixel 1 is value 1 * 3 + 2 = 5. Positions past the
        // values give 0.
        const std::size_t i = std::size_t(x) * spp + k;
        return i < values.size() ? values[i] : 0;
    };
    image.tags = row.tags;
    // Tag 339 is SampleFormat, which takes one entry per sample, so a Lab row of floats gets {3,
    // 3, 3}.
    image.tags.push_back({339, std::vector<std::uint32_t>(row.spp, row.sampleFormat)});
    return image;
}

// Both entry forms must agree; the image plane's elements.
std::vector<float> readRow(const Row& row, bool bigEndian = false)
{
    const QByteArray bytes = build(imageOf(row), {Layout::Strips, 0, 16, 16, 1, row.predictor, bigEndian}).bytes();
    std::vector<float> planes[2];
    for (int form = 0; form < 2; ++form) {
        // Opened anew for each form, so the second read does not depend on what the first did with
        // the file.
        Opened f(bytes);
        EXPECT_TRUE(f.layout());
        PixelPlane plane, preview;
        const QString error = errorOf([&] {
            if (form == 0)
                f.tiff->readImage(plane, 1, nullptr);
            else
                f.tiff->readImageWithPreview(plane, preview, 512, nullptr);
        });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(plane.defaultType(), -3);
        planes[form] = floatElements(plane);
    }
    // A mismatch is reported here, and the caller then goes on comparing with the result of
    // readImage.
    EXPECT_EQ(planes[0], planes[1]);
    return planes[0];
}

// Gray rows: the Gray values (Alpha, always 1.0 here, dropped).
std::vector<float> grays(const Row& row, bool bigEndian = false)
{
    const std::vector<float> all = readRow(row, bigEndian);
    std::vector<float> out;
    // Elements come as Gray, Alpha pairs, hence the step of 2: {0.5, 1, 0.75, 1} gives {0.5,
    // 0.75}.
    for (std::size_t i = 0; i < all.size(); i += 2) {
        out.push_back(all[i]);
        EXPECT_EQ(all[i + 1], 1.0f);
    }
    return out;
}

TEST(TiffFloatPlanes, WideIntegersScaleIntoTheUnitRange)
{
    const std::uint64_t top64 = ~std::uint64_t(0);
    struct Case {
        const char* what;
        Row row;
        std::vector<float> expected;
    };
    // The unsigned scale is v / (2^N - 1). 8388608 / 16777215 lies just over halfway between 0.5
    // and the next float, so it rounds up, while both middle 32-bit values round to 0.5.
    // Differenced sums wrap at the sample width: for {10, 5} in 24 bits the stored difference is
    // 0xFFFFFB, and 10 + 0xFFFFFB wraps back to 5. In the signed case 0x7FFFFFFF + 1 wraps to
    // 0x80000000, the lowest value, and only then is the offset added, giving 0.
    const std::vector<Case> cases = {
        {"24 bits",
         {24, 1, 1, kGray, {0, 1, 8388607, 8388608, 16777215}},
         {0.0f, 5.960465188081798e-08f, 0.4999999701976776f, 0.5000000596046448f, 1.0f}},
        // Two's complement: (v + 2^(N-1)) / (2^N - 1), at 64 bits / 2^64;
        // the stored bits summed first.
        {"24 bits, signed",
         {24, 2, 1, kGray, {0x800000, 0xFFFFFF, 0, 0x7FFFFF}},
         {0.0f, 0.4999999701976776f, 0.5000000596046448f, 1.0f}},
        {"32 bits, signed",
         {32, 2, 1, kGray, {0x80000000u, std::uint32_t(-1000000), 0, 0x7FFFFFFF}},
         {0.0f, 0.4997671842575073f, 0.5f, 1.0f}},
        {"64 bits, signed", {64, 2, 1, kGray, {std::uint64_t(1) << 63, top64 - (std::uint64_t(1) << 40), 0, top64 >> 1}},
         {0.0f, 0.4999999403953552f, 0.5f, 1.0f}},
        {"differencing, 32 bits, signed", {32, 2, 1, kGray, {0x7FFFFFFF, 0x80000000u}, true}, {1.0f, 0.0f}},
        {"min-is-white, 24 bits, signed", {24, 2, 1, kMinIsWhite, {0x800000, 0x7FFFFF}}, {1.0f, 0.0f}},
        {"32 bits",
         {32, 1, 1, kGray, {0, 1, 2147483647, 2147483648u, 4294967295u}},
         {0.0f, 2.3283064365386963e-10f, 0.5f, 0.5f, 1.0f}},
        {"64 bits",
         {64, 1, 1, kGray, {0, 1, top64 >> 1, std::uint64_t(1) << 63, top64}},
         {0.0f, 5.421010862427522e-20f, 0.5f, 0.5f, 1.0f}},
        {"differencing, 24 bits", {24, 1, 1, kGray, {10, 5}, true}, {10 / 16777215.0f, 5 / 16777215.0f}},
        {"differencing, 32 bits", {32, 1, 1, kGray, {4294967295u, 0}, true}, {1.0f, 0.0f}},
        {"differencing, 64 bits", {64, 1, 1, kGray, {top64, 0}, true}, {1.0f, 0.0f}},
        {"min-is-white, 24 bits", {24, 1, 1, kMinIsWhite, {0, 16777215, 0x123456}}, {1.0f, 0.0f, 0.9288889169692993f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared exactly, without tolerance, so a change in rounding or in the precision of the
        // scaling shows up here.
        EXPECT_EQ(grays(c.row), c.expected);
    }
}

// In the first Lab pixel a = 0 becomes 0x800000, or 0.50000006, and b = 0xFFFFFF (-1) becomes
// 0x7FFFFF, or 0.49999997. L is scaled without the inversion.
TEST(TiffFloatPlanes, WideIntegerLabPaletteAndByteOrder)
{
    // a and b with their top bit inverted: a = 0 just above one half.
    EXPECT_EQ(readRow({24, 1, 3, kLab, {16777215, 0, 0xFFFFFF, 0, 0x800000, 0x7FFFFF}}),
              (std::vector<float>{1.0f, 0.5000000596046448f, 0.4999999701976776f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f}));
    // The index is the value's low 16 bits: 0x012345 selects entry 9029.
    std::vector<std::uint32_t> map(3 * 65536, 0);
    // The map holds 65536 reds, then the greens, then the blues. Entry 9029 (0x2345) gets red
    // 32768 / 65535 = 0.5000076 and, one run further on, full green; its blue stays 0. Index 1 in
    // the second pixel finds only zeros and is black.
    map[9029] = 32768;
    map[65536 + 9029] = 65535;
    EXPECT_EQ(readRow({24, 1, 1, kPalette, {0x012345, 0x000001}, false, {{320, map}}}),
              (std::vector<float>{0.5000076293945312f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}));
    // The bytes 01 00 00 in file order: 1 little-endian, 65536 big-endian.
    for (bool big : {false, true}) {
        TiffBuild b = TiffBuild::image(1, 1, 24, 1, kGray);
        b.bigEndian = big;
        // The strip is given as raw bytes, so the two files hold the same pixel bytes and differ
        // in the byte order they declare: 1 / 16777215 against 65536 / 16777215.
        b.strips = {QByteArray("\x01\x00\x00", 3)};
        PixelPlane plane;
        ASSERT_TRUE(readFile(b.bytes(), plane).isEmpty());
        EXPECT_EQ(floatElements(plane)[0], big ? 0.003906250465661287f : 5.960465188081798e-08f);
    }
}

TEST(TiffFloatPlanes, FloatingPointSamples)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Half of the smallest normal float, 2^-127, so it also shows that subnormal values are kept
    // and not flushed to zero.
    const float tiny = 5.877471754111438e-39f; // the pattern 0x00400000
    struct Case {
        const char* what;
        Row row;
        std::vector<float> expected;
    };
    // Values are clamped to [0, 1] and NaN becomes 0. Differencing adds the patterns as integers:
    // 0x3F000000 + 0x00400000 = 0x3F400000, which is 0.75. Clamping comes after that sum, so a
    // rebuilt 0x3FC00000 (1.5) gives 1. The 24-bit items have 1 sign, 7 exponent and 16 fraction
    // bits with a bias of 63: 0x3F0000 is 1.0, 0x3E0000 is 0.5, and 0x000001 is the subnormal
    // 2^-62 * 2^-16 = 2^-78.
    const std::vector<Case> cases = {
        {"32 bits, out of range, NaN",
         {32, 3, 1, kGray, {bitsOf(-0.5f), bitsOf(0.25f), bitsOf(1.5f), bitsOf(inf), bitsOf(-inf), bitsOf(nan)}},
         {0.0f, 0.25f, 1.0f, 1.0f, 0.0f, 0.0f}},
        {"64 bits, rounded to single precision",
         {64, 3, 1, kGray, {bitsOf(0.1), bitsOf(1 - 0x1p-30), bitsOf(1.0000000001), bitsOf(double(nan))}},
         {0.100000001490116f, 1.0f, 1.0f, 0.0f}},
        {"differencing on bit patterns, 32 bits",
         {32, 3, 1, kGray, {0x3F000000, 0x3F400000, 0x3F800000}, true},
         {0.5f, 0.75f, 1.0f}},
        {"differencing on bit patterns, 64 bits",
         {64, 3, 1, kGray, {0x3FE0000000000000, 0x3FE8000000000000, 0x3FF0000000000000}, true},
         {0.5f, 0.75f, 1.0f}},
        {"no differencing: the differences as stored",
         {32, 3, 1, kGray, {0x3F000000, 0x00400000, 0x00400000}},
         {0.5f, tiny, tiny}},
        {"a rebuilt item above 1", {32, 3, 1, kGray, {0x3F800000, 0x3FC00000}, true}, {1.0f, 1.0f}},
        {"half items",
         {16, 3, 1, kGray, {0x0000, 0x0001, 0x0400, 0x3800, 0x3BFF, 0x3C00, 0x3C01, 0x7C00, 0x7E00, 0x8001, 0xBC00}},
         {0.0f, 0x1p-24f, 0x1p-14f, 0.5f, 0.99951171875f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
        {"differencing on half items", {16, 3, 1, kGray, {0x3800, 0x3C00, 0x3800}, true}, {0.5f, 1.0f, 0.5f}},
        {"24-bit items",
         {24, 3, 1, kGray, {0x000000, 0x000001, 0x3E0000, 0x3EFFFF, 0x3F0000, 0x3F0001, 0x7F0000, 0x7F0001, 0xBF0000}},
         {0.0f, 0x1p-78f, 0.5f, 0.99999237060546875f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
        {"differencing on 24-bit items", {24, 3, 1, kGray, {0x3E0000, 0x3F0000, 0x3E0000}, true}, {0.5f, 1.0f, 0.5f}},
        {"min-is-white, 32 bits", {32, 3, 1, kMinIsWhite, {bitsOf(1.0f), bitsOf(0.25f), bitsOf(1.5f)}},
         {0.0f, 0.75f, 0.0f}},
        {"min-is-white, half", {16, 3, 1, kMinIsWhite, {0x3C00, 0x0000}}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grays(c.row), c.expected);
        // The same values from a big-endian file.
        EXPECT_EQ(grays(c.row, true), c.expected);
    }
}

TEST(TiffFloatPlanes, FloatingPointLabAndPalette)
{
    // L takes the unit conversion; a and b are a / 255 (above 0.5 a negative
    // one wrapped into the top half) and become (a + 128) / 255 in [0, 1].
    const double mid = 128.0 / 255.0;
    // The sum is clamped too: b = -0.75 gives -0.75 + 0.502, below zero, so 0. A NaN in b gives 0,
    // not the neutral middle.
    EXPECT_EQ(readRow({32, 3, 3, kLab,
                       {bitsOf(0.25f), bitsOf(0.0f), bitsOf(-0.75f), bitsOf(1.5f), bitsOf(0.25f),
                        bitsOf(std::numeric_limits<float>::quiet_NaN())}}),
              (std::vector<float>{0.25f, float(mid), 0.0f, 1.0f, 1.0f, float(0.25 + mid), 0.0f, 1.0f}));
    // The two sides of the wrap limit: 0.75 is above 0.5 and counts as 0.75 - 1 = -0.25, while
    // exactly 0.5 stays positive and 0.5 + 0.502 is capped at 1.
    EXPECT_EQ(readRow({32, 3, 3, kLab, {bitsOf(0.5f), bitsOf(0.75f), bitsOf(0.5f)}}),
              (std::vector<float>{0.5f, float(mid - 0.25), 1.0f, 1.0f}));
    // The half 0xB400 is -0.25, so a value stored as negative gives the same result as the wrapped
    // 0.75 above.
    EXPECT_EQ(readRow({16, 3, 3, kLab, {0x3800, 0x0000, 0xB400}}),
              (std::vector<float>{0.5f, float(mid), float(mid - 0.25), 1.0f}));
    // Indices: the value truncated toward zero, low 16 bits; beyond the
    // map of 4 entries black.
    std::vector<std::uint32_t> map = {0, 1, 2, 3, 100, 101, 102, 103, 65535, 65534, 32768, 0};
    // Reds, greens and blues are runs of 4 here: entry 2 is (2, 102, 32768) / 65535, with alpha 1.
    auto colour = [&](std::uint32_t i) {
        return std::vector<float>{map[i] / 65535.0f, map[4 + i] / 65535.0f, map[8 + i] / 65535.0f, 1.0f};
    };
    std::vector<float> expected;
    // The entries expected for 2.9, -0.5, 65539 (65539 - 65536 = 3) and NaN, which selects entry
    // 0.
    for (std::uint32_t i : {2u, 0u, 3u, 0u})
        for (float v : colour(i))
            expected.push_back(v);
    // 70000 leaves 70000 - 65536 = 4464 in its low 16 bits, past the 4 entries, so the pixel is
    // opaque black.
    expected.insert(expected.end(), {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(readRow({32, 3, 1, kPalette,
                       {bitsOf(2.9f), bitsOf(-0.5f), bitsOf(65539.0f), bitsOf(std::numeric_limits<float>::quiet_NaN()),
                        bitsOf(70000.0f)},
                       false,
                       {{320, map}}}),
              expected);
    // As halves these are 0.9995, 1.0 and 3.0, selecting entries 0, 1 and 3; truncation keeps the
    // first from rounding up to 1.
    EXPECT_EQ(readRow({16, 3, 1, kPalette, {0x3BFF, 0x3C00, 0x4200}, false, {{320, map}}}),
              (std::vector<float>{0.0f, 100 / 65535.0f, 1.0f, 1.0f, 1 / 65535.0f, 101 / 65535.0f, 65534 / 65535.0f,
                                  1.0f, 3 / 65535.0f, 103 / 65535.0f, 0.0f, 1.0f}));
}

// Associated alpha in floats: straight colour is c / a, capped at 1 where
// the colour exceeds its alpha, and 0 under a zero alpha.
TEST(TiffFloatPlanes, AssociatedAlphaBecomesStraightColour)
{
    // Tag 338 is ExtraSamples, where 1 means associated alpha. The pixels are 0.25 / 0.5 = 0.5,
    // 0.75 / 0.5 = 1.5 capped at 1, and 0.5 over alpha 0, which gives 0 instead of a division by
    // zero.
    const Row row{32, 3, 2, kGray,
                  {bitsOf(0.25f), bitsOf(0.5f), bitsOf(0.75f), bitsOf(0.5f), bitsOf(0.5f), bitsOf(0.0f)},
                  false,
                  {{338, {1}}}};
    EXPECT_EQ(readRow(row), (std::vector<float>{0.5f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}));
}

TEST(TiffFloatPlanes, ARowOneByteShortOfItsLastItem)
{
    // Pairs of bits per sample and SampleFormat.
    const std::pair<unsigned, std::uint32_t> members[] = {{16, 3}, {24, 3}, {32, 3}, {64, 3}, {24, 1}, {32, 1}, {64, 1}};
    for (auto [bits, format] : members) {
        SCOPED_TRACE(::testing::Message() << bits << " bits, SampleFormat " << format);
        Row row{bits, format, 1, kGray, {1, 2, 3}};
        TiffBuild b = build(imageOf(row), {});
        // The pixel data must end the file; otherwise cutting the last byte would damage something
        // other than the last sample.
        b.stripsLast = true;
        const QByteArray bytes = b.bytes();
        PixelPlane plane;
        EXPECT_EQ(readFile(bytes.left(bytes.size() - 1), plane), QStringLiteral("Read error!"));
        // The uncut file reads, so the error above comes from the one missing byte and not from
        // the row itself.
        EXPECT_TRUE(readFile(bytes, plane).isEmpty());
    }
}

} // namespace TiffFloatPlanesTest
