// Integer samples of 1 to 16 bits through readImage: extraction and scaling
// per depth, the interpretation steps, and the frame's strips, progress and
// failures.
#include "TiffReadTestSupport.h"

#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

namespace {

using namespace TiffReadTest;

// One row of gray samples; the plane's Gray values (and Alpha after them).
std::vector<std::uint32_t> grayRow(unsigned bits, const std::vector<std::uint32_t>& stored,
                                   std::uint32_t sampleFormat = 1)
{
    // Photometric 1 means black is zero, so the values reach the plane without inversion.
    TiffBuild b = TiffBuild::image(std::uint32_t(stored.size()), 1, bits, 1, 1);
    b.tag(339, {sampleFormat}, kShort);
    b.strips = {packRows(bits, stored.size(), stored)};
    PixelPlane plane;
    const QString error = readFile(b.bytes(), plane);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<std::uint32_t> gray;
    const std::vector<std::uint32_t> all = elements(plane);
    for (std::size_t i = 0; i < all.size(); i += 2)
        gray.push_back(all[i]);
    return gray;
}

// An N-bit sample v becomes v * M / (2^N - 1) with the fraction dropped, where M is 255 up to 8
// bits and 65535 above. Three bits, v = 4: 4 * 255 / 7 = 145.7, so 145. Ten bits, v = 512: 512 *
// 65535 / 1023 = 32799.5, so 32799. Rounding to nearest would fail here.
TEST(TiffIntegerSamples, EveryDepthScalesByTruncation)
{
    struct Row {
        unsigned bits;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> values; // stored -> element
    };
    const std::vector<Row> rows = {
        {1, {{0, 0}, {1, 255}}},
        {2, {{0, 0}, {1, 85}, {2, 170}, {3, 255}}},
        {3, {{0, 0}, {1, 36}, {4, 145}, {6, 218}, {7, 255}}},
        {4, {{0, 0}, {1, 17}, {8, 136}, {15, 255}}},
        {5, {{0, 0}, {1, 8}, {15, 123}, {16, 131}, {31, 255}}},
        {6, {{0, 0}, {1, 4}, {31, 125}, {32, 129}, {63, 255}}},
        {7, {{0, 0}, {1, 2}, {63, 126}, {64, 128}, {127, 255}}},
        {8, {{0, 0}, {200, 200}, {255, 255}}},
        {9, {{0, 0}, {1, 128}, {256, 32831}, {510, 65406}, {511, 65535}}},
        {10, {{0, 0}, {1, 64}, {512, 32799}, {1022, 65470}, {1023, 65535}}},
        {11, {{0, 0}, {1, 32}, {1024, 32783}, {2046, 65502}, {2047, 65535}}},
        {12, {{0, 0}, {1, 16}, {273, 4369}, {2048, 32775}, {4094, 65518}, {4095, 65535}}},
        {13, {{0, 0}, {1, 8}, {4096, 32771}, {8190, 65526}, {8191, 65535}}},
        {14, {{0, 0}, {1, 4}, {8192, 32769}, {16382, 65530}, {16383, 65535}}},
        {15, {{0, 0}, {1, 2}, {16384, 32768}, {32766, 65532}, {32767, 65535}}},
        {16, {{0, 0}, {0x8000, 32768}, {0xFFFF, 65535}}},
    };
    for (const Row& row : rows) {
        std::vector<std::uint32_t> stored, expected;
        // Each value at several bit positions of the row.
        for (int repeat = 0; repeat < 3; ++repeat)
            for (const auto& [v, e] : row.values) {
                stored.push_back(v);
                expected.push_back(e);
            }
        // Signed samples of the depths that no writer uses read as unsigned.
        for (std::uint32_t format : {1u, 2u}) {
            // At 8 and 16 bits SampleFormat 2 shifts the values by half the range, so these
            // expected values would not hold; SignedSamplesKeepTheirOrder covers those two depths.
            if (format == 2 && (row.bits == 8 || row.bits == 16))
                continue;
            SCOPED_TRACE(::testing::Message() << row.bits << " bits, SampleFormat " << format);
            EXPECT_EQ(grayRow(row.bits, stored, format), expected);
        }
    }
}

// Two's-complement 8- and 16-bit samples in order: v + 2^(N-1).
TEST(TiffIntegerSamples, SignedSamplesKeepTheirOrder)
{
    struct Row {
        unsigned bits;
        std::vector<std::pair<int, std::uint32_t>> values; // signed value -> element
    };
    const std::vector<Row> rows = {
        {8, {{-128, 0}, {-1, 127}, {0, 128}, {1, 129}, {-22, 106}, {127, 255}}},
        {16, {{-32768, 0}, {-22770, 9998}, {-1, 32767}, {0, 32768}, {1, 32769}, {32767, 65535}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        std::vector<std::uint32_t> stored, expected;
        for (const auto& [v, e] : row.values) {
            // Keeps the N stored bits of the signed value: -22 at 8 bits becomes 0xEA, and the
            // reader gives -22 + 128 = 106. Without the mask, the sign bits above N would go along
            // to packRows.
            stored.push_back(std::uint32_t(v) & ((1u << row.bits) - 1));
            expected.push_back(e);
        }
        EXPECT_EQ(grayRow(row.bits, stored, 2), expected);
    }
}

// Decoded bytes given as they are: the packed layout, and a last sample that
// ends in the row's spare zero byte.
TEST(TiffIntegerSamples, ByteVectorsOfPackedDepths)
{
    struct Row {
        unsigned bits;
        QByteArray bytes;
        std::vector<std::uint32_t> expected;
    };
    // Samples are packed from the high bit down, across byte borders. At 12 bits, 12 34 56 splits
    // into 0x123 = 291 and 0x456 = 1110, which scale to 4657 and 17764. At 14 bits, AB CD EF 01
    // gives 0x2AF3 and 0x1EF0 with 4 bits left over.
    const std::vector<Row> rows = {
        {12, QByteArray("\x12\x34\x56", 3), {4657, 17764}},
        {13, QByteArray("\xAB\xCD\xEF\x01\x23", 5), {43980, 48613, 1160}},
        {14, QByteArray("\xAB\xCD\xEF\x01", 4), {43982, 31681}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        TiffBuild b = TiffBuild::image(std::uint32_t(row.expected.size()), 1, row.bits, 1, 1);
        // Bytes after the row in the file must not reach the last sample.
        b.strips = {row.bytes + QByteArray(4, '\xFF')};
        PixelPlane plane;
        ASSERT_TRUE(readFile(b.bytes(), plane).isEmpty());
        std::vector<std::uint32_t> gray;
        const std::vector<std::uint32_t> all = elements(plane);
        for (std::size_t i = 0; i < all.size(); i += 2)
            gray.push_back(all[i]);
        EXPECT_EQ(gray, row.expected);
    }
}

// The first row of a small file through every interpretation step: the
// elements of channels 1 to 17 in id order (Alpha last) per pixel.
struct InterpretationRow {
    const char* what;
    TiffBuild file;
    std::vector<std::uint32_t> expected;
};

// Builds a one-row file. The stored values are written as given, so under a predictor they are the
// differences, not the final samples. Each pair in extra is a tag number with its values. stored
// should hold whole pixels, as the width is its size divided by spp.
TiffBuild oneRow(unsigned bits, std::uint32_t spp, std::uint32_t photometric, std::vector<std::uint32_t> stored,
                 std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> extra = {})
{
    TiffBuild b = TiffBuild::image(std::uint32_t(stored.size() / spp), 1, bits, spp, photometric);
    for (auto& [tag, values] : extra) {
        b.tag(tag, values, tag == 320 ? kShort : kLong);
        // Tag 317 is the Predictor, which the reader applies to compressed data only, so asking
        // for one also turns Deflate on. The || keeps it on when further tags follow.
        b.deflate = b.deflate || tag == 317;
    }
    b.strips = {packRows(bits, stored.size(), stored)};
    return b;
}

// Takes back the Deflate that oneRow switched on but leaves the predictor tag in the file, for the
// cases where the tag has to be ignored.
TiffBuild uncompressed(TiffBuild b)
{
    b.deflate = false;
    return b;
}

// Fills a ColorMap in TIFF's order: all reds, then all greens, then all blues. Entry i is (i, 2i,
// 65535 - i), so a swapped channel shows. Index 200 is (200, 400, 65335), whose high bytes are 0,
// 1 and 255.
std::vector<std::uint32_t> colorMap(std::uint32_t entries)
{
    std::vector<std::uint32_t> map(entries * 3);
    for (std::uint32_t i = 0; i < entries; ++i) {
        map[i] = i;
        map[entries + i] = 2 * i;
        map[2 * entries + i] = 65535 - i;
    }
    return map;
}

// Predictor sums are formed on the stored bits, modulo 2^N, before scaling, palette lookup or the
// signed shift. Associated alpha is divided out after that shift: signed 8-bit C0 with alpha 00
// shifts to 64 and 128, and 64 * 255 / 128 = 127.5 rounds to 128.
TEST(TiffIntegerSamples, InterpretationSteps)
{
    std::vector<std::uint32_t> map4 = colorMap(4);
    // An 8-bit plane keeps the high byte of a map value, so index 1 must give red 0xAB, not 0xCD.
    map4[1] = 0xABCD;
    std::vector<std::uint32_t> map4096 = colorMap(4096);
    // Indexes of more than 8 bits give 16-bit planes that keep the map values whole. The three
    // lines set red, green and blue of entry 5.
    map4096[5] = 0x1234;
    map4096[4096 + 5] = 0xABCD;
    map4096[2 * 4096 + 5] = 0xFFFF;
    // At 10 bits the differences 1000, 30, 1020 sum to 1000, 1030 - 1024 = 6 and 1026 - 1024 = 2,
    // which scale to 64061, 384 and 128. Min-is-white inverts after scaling: 512 gives 32799, then
    // 65535 - 32799 = 32736. An index beyond the map, or a missing map, gives opaque black.
    const std::vector<InterpretationRow> rows = {
        {"predictor 2, 10 bits", oneRow(10, 1, 1, {1000, 30, 1020}, {{317, {2}}}),
         {64061, 65535, 384, 65535, 128, 65535}},
        {"predictor 2, 12 bits", oneRow(12, 1, 1, {10, 4095}, {{317, {2}}}), {160, 65535, 144, 65535}},
        {"predictor 2, 8 bits", oneRow(8, 1, 1, {250, 10}, {{317, {2}}}), {250, 255, 4, 255}},
        {"predictor 2, 1 bit xor", oneRow(1, 1, 1, {1, 1, 0, 1}, {{317, {2}}}),
         {255, 255, 0, 255, 0, 255, 255, 255}},
        {"predictor 2 per sample position", oneRow(8, 3, 2, {10, 20, 30, 1, 2, 3}, {{317, {2}}}),
         {10, 20, 30, 255, 11, 22, 33, 255}},
        // Without LZW or Deflate the tag is not used.
        {"predictor 2, uncompressed", uncompressed(oneRow(8, 1, 1, {250, 10}, {{317, {2}}})), {250, 255, 10, 255}},
        {"predictor 3, uncompressed integers", uncompressed(oneRow(8, 1, 1, {250, 10}, {{317, {3}}})),
         {250, 255, 10, 255}},
        {"palette, 12 bits, predictor 2", oneRow(12, 1, 3, {5, 4095}, {{317, {2}}, {320, map4096}}),
         {0x1234, 0xABCD, 0xFFFF, 65535, 4, 8, 65531, 65535}},
        {"palette alpha, 12 bits", oneRow(12, 2, 3, {5, 4095}, {{338, {2}}, {320, map4096}}),
         {0x1234, 0xABCD, 0xFFFF, 65535}},
        {"palette alpha, 10 bits", oneRow(10, 2, 3, {5, 512}, {{338, {2}}, {320, colorMap(1024)}}),
         {5, 10, 65530, 32799}},
        {"palette, 2 bits, high byte", oneRow(2, 1, 3, {1, 0}, {{320, map4}}), {0xAB, 0, 0xFF, 255, 0, 0, 0xFF, 255}},
        {"palette index beyond the map", oneRow(8, 1, 3, {3, 1}, {{320, colorMap(2)}}),
         {0, 0, 0, 255, 0, 0, 0xFF, 255}},
        {"palette without a map", oneRow(8, 1, 3, {3}), {0, 0, 0, 255}},
        {"min-is-white, 10 bits", oneRow(10, 1, 0, {0, 1023, 512}), {65535, 65535, 0, 65535, 32736, 65535}},
        {"min-is-white, 8 bits", oneRow(8, 1, 0, {0, 200}), {255, 255, 55, 255}},
        {"Lab, 8 bits", oneRow(8, 3, 8, {50, 0, 255}), {50, 128, 127, 255}},
        // 16-bit a and b as (a + 128) * 257: stored 0 is 32896, a = 127
        // (0x7F00) the top, a = -1/256 (0xFFFF) 32895.
        {"Lab, 16 bits", oneRow(16, 3, 8, {1000, 0, 0x8000}), {1000, 32896, 0, 65535}},
        {"Lab, 16 bits, top and just below 0", oneRow(16, 3, 8, {1000, 0x7F00, 0xFFFF}), {1000, 65535, 32895, 65535}},
        {"Lab, 12 bits", oneRow(12, 3, 8, {4095, 0, 4095}), {65535, 32896, 32895, 65535}},
        {"unspecified alpha as stored", oneRow(8, 4, 2, {64, 200, 0, 128}, {{338, {0}}}), {64, 200, 0, 128}},
        {"unassociated alpha as stored", oneRow(8, 4, 2, {64, 200, 0, 128}, {{338, {2}}}), {64, 200, 0, 128}},
        // Associated alpha becomes straight colour, rounded and capped.
        {"associated alpha, 8 bits", oneRow(8, 4, 2, {64, 200, 0, 128, 9, 9, 9, 0}, {{338, {1}}}),
         {128, 255, 0, 128, 0, 0, 0, 0}},
        {"associated alpha, 16 bits", oneRow(16, 2, 1, {16383, 32768}, {{338, {1}}}), {32766, 32768}},
        {"four samples without extras", oneRow(8, 4, 2, {1, 2, 3, 4}), {1, 2, 3, 255}},
        {"five samples, two extras", oneRow(8, 5, 2, {1, 2, 3, 4, 5}, {{338, {2, 0}}}), {1, 2, 3, 4}},
        {"CMYK, ink set 2", oneRow(8, 4, 5, {1, 2, 3, 4}, {{332, {2}}}), {1, 2, 3, 4, 255}},
        {"alpha without room is ignored", oneRow(8, 3, 2, {1, 2, 3}, {{338, {2}}}), {1, 2, 3, 255}},
        // Two's complement: the stored bits summed, then v + 2^(N-1); a
        // palette index and Lab stay as they are.
        {"signed, predictor 2, 8 bits", oneRow(8, 1, 1, {0x7F, 1, 0xFF}, {{317, {2}}, {339, {2}}}),
         {255, 255, 0, 255, 255, 255}},
        {"signed, predictor 2, 16 bits", oneRow(16, 1, 1, {0xFFFF, 1, 0x7FFF}, {{317, {2}}, {339, {2}}}),
         {32767, 65535, 32768, 65535, 65535, 65535}},
        {"signed, min-is-white, 16 bits", oneRow(16, 1, 0, {0x8000, 0xFFFF, 0x7FFF}, {{339, {2}}}),
         {65535, 65535, 32768, 65535, 0, 65535}},
        {"signed, associated alpha, 8 bits", oneRow(8, 2, 1, {0xC0, 0x00}, {{338, {1}}, {339, {2, 2}}}), {128, 128}},
        {"signed, palette index", oneRow(8, 1, 3, {200, 1}, {{320, colorMap(256)}, {339, {2}}}),
         {0, 1, 255, 255, 0, 0, 255, 255}},
        {"signed, Lab, 8 bits", oneRow(8, 3, 8, {50, 0, 255}, {{339, {2, 2, 2}}}), {50, 128, 127, 255}},
        {"signed, Lab, 16 bits", oneRow(16, 3, 8, {1000, 0, 0x8000}, {{339, {2, 2, 2}}}), {1000, 32896, 0, 65535}},
    };
    for (const InterpretationRow& row : rows) {
        SCOPED_TRACE(row.what);
        PixelPlane plane;
        const QString error = readFile(row.file.bytes(), plane);
        // ASSERT stops the table here, so the rows after a file that fails to read are not tried.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(elements(plane), row.expected);
    }
}

// Gray 8-bit rows 0..h-1 holding 10 * y + x.
TiffBuild grayStrips(std::uint32_t w, std::uint32_t h, std::uint32_t rowsPerStrip)
{
    // A value names its row and column as long as the width is at most 10: row 3, column 2 holds
    // 32.
    TiffBuild b = TiffBuild::image(w, h, 8, 1, 1);
    // Tag 278 is RowsPerStrip. It must be above 0, or the loop below would never advance.
    b.tag(278, {rowsPerStrip});
    for (std::uint32_t y0 = 0; y0 < h; y0 += rowsPerStrip) {
        QByteArray strip;
        // std::min cuts the last strip to the rows left: 5 rows at 2 per strip give strips of 2, 2
        // and 1.
        for (std::uint32_t y = y0; y < std::min(h, y0 + rowsPerStrip); ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                strip.append(char(10 * y + x));
        b.strips.push_back(strip);
    }
    return b;
}

// Expects a plane with just Gray and Alpha, in that order; with more channels the step of 2 would
// mix them.
std::vector<std::uint32_t> grayOf(const PixelPlane& plane)
{
    std::vector<std::uint32_t> gray;
    const std::vector<std::uint32_t> all = elements(plane);
    for (std::size_t i = 0; i < all.size(); i += 2)
        gray.push_back(all[i]);
    return gray;
}

std::vector<std::uint32_t> alphaOf(const PixelPlane& plane)
{
    std::vector<std::uint32_t> alpha;
    const std::vector<std::uint32_t> all = elements(plane);
    for (std::size_t i = 1; i < all.size(); i += 2)
        alpha.push_back(all[i]);
    return alpha;
}

// A buffer that remembers every position it was sent to.
class SeekRecorder : public QBuffer {
public:
    bool seek(qint64 pos) override
    {
        seeks.push_back(pos);
        return QBuffer::seek(pos);
    }
    std::vector<qint64> seeks;
};

// Five rows at two per strip need three strips. That the reader stops there shows in two ways: no
// seek to the spare strip's offset, and a strip counter of 3.
TEST(TiffSampleFrame, ShortLastStripAndNoLaterStripTouched)
{
    TiffBuild b = grayStrips(3, 5, 2);
    // A fourth strip that the image does not need.
    b.strips.push_back(QByteArray(6, '\x55'));
    QByteArray bytes = b.bytes();
    // The image's own samples run only up to 42, so six bytes of 0x55 (85) mark the spare strip.
    const qint64 spare = bytes.indexOf(QByteArray(6, '\x55'));
    SeekRecorder device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    auto root = makeContainerNode();
    ASSERT_TRUE(tiff.readDirectories(root));
    // Drops the seeks made while reading the directories; only those of readImage count below.
    device.seeks.clear();
    PixelPlane plane;
    tiff.readImage(plane, 1, nullptr);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            expected.push_back(10 * y + x);
    EXPECT_EQ(grayOf(plane), expected);
    EXPECT_EQ(std::count(device.seeks.begin(), device.seeks.end(), spare), 0);
    EXPECT_EQ(tiff.nextStripIndex, 3u);
    EXPECT_EQ(alphaOf(plane), std::vector<std::uint32_t>(15, 255));
}

TEST(TiffSampleFrame, StripCutMidRowKeepsEarlierRows)
{
    TiffBuild b = grayStrips(4, 4, 4);
    // Puts the pixel bytes at the end of the file, so that cutting the tail leaves the directory
    // whole.
    b.stripsLast = true;
    // The file ends inside row 2.
    const QByteArray bytes = b.bytes();
    PixelPlane plane;
    // Ten of the strip's 16 bytes remain. Rows 0 and 1 take 8, and the 2 left over are too few for
    // row 2, which stays zero as a whole.
    EXPECT_EQ(readFile(bytes.left(bytes.size() - 6), plane), QStringLiteral("Read error!"));
    ASSERT_EQ(plane.width(), 4);
    const std::vector<std::uint32_t> gray = grayOf(plane);
    const std::vector<std::uint32_t> expected = {0, 1, 2, 3, 10, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(gray, expected);
    // Alpha is 0 even on the two rows that were kept: a read that fails does not reach the opaque
    // fill.
    EXPECT_EQ(alphaOf(plane), std::vector<std::uint32_t>(16, 0));
}

using OrvikTest::CancelAfter;

TEST(TiffSampleFrame, CancelAfterARowKeepsTheRowsWritten)
{
    // One row a strip, and all five in one strip (read in one go).
    for (std::uint32_t rowsPerStrip : {1u, 5u}) {
        // Lets two progress steps pass and throws on the third. Steps count rows, not strips, so
        // both layouts must stop at the same row.
        CancelAfter progress(2);
        PixelPlane plane;
        EXPECT_EQ(readFile(grayStrips(2, 5, rowsPerStrip).bytes(), plane, {}, &progress),
                  QStringLiteral("Canceled by user"));
        // Rows 0 and 1 counted their steps; row 2 was written before its step threw.
        const std::vector<std::uint32_t> expected = {0, 1, 10, 11, 20, 21, 0, 0, 0, 0};
        EXPECT_EQ(grayOf(plane), expected) << rowsPerStrip;
    }
}

TEST(TiffSampleFrame, CallersPlaneContentIsReplaced)
{
    // RGB with alpha, 16-bit and 7 by 9: channel set, type and size all differ from the gray 8-bit
    // file of 3 by 2, so any leftover shows.
    PixelPlane plane(Orvik::DataStorage::ChannelSet(0x201C), -2, {7, 9});
    plane.setPalette(Orvik::DataStorage::PaletteRef::make());
    ASSERT_TRUE(readFile(grayStrips(3, 2, 2).bytes(), plane).isEmpty());
    EXPECT_FALSE(plane.palette());
    EXPECT_FALSE(plane.profile());
    EXPECT_EQ(plane.width(), 3);
    EXPECT_EQ(plane.height(), 2);
    EXPECT_EQ(plane.defaultType(), -1);
    EXPECT_EQ(plane.getChannels(), Orvik::DataStorage::ChannelSet(0x2002));
}

TEST(TiffSampleFrame, RgbAlphaFillAndByteOrders)
{
    for (unsigned bits : {8u, 16u}) {
        for (bool withAlpha : {false, true}) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, alpha " << withAlpha);
            const std::uint32_t spp = withAlpha ? 4 : 3;
            std::vector<std::uint32_t> stored;
            // No value wraps: with 24 samples the largest are 23 * 7 = 161 and 23 * 2741 = 63043.
            for (std::uint32_t i = 0; i < 2 * 3 * spp; ++i)
                stored.push_back(bits == 8 ? i * 7 : i * 2741);
            std::vector<std::uint32_t> expected = stored;
            if (!withAlpha) {
                expected.clear();
                // Without a stored alpha, the reader adds a full one after each RGB triple.
                for (std::size_t i = 0; i < stored.size(); i += 3) {
                    expected.insert(expected.end(), stored.begin() + i, stored.begin() + i + 3);
                    expected.push_back(bits == 8 ? 255 : 65535);
                }
            }
            std::vector<QByteArray> planes;
            for (bool big : {false, true}) {
                TiffBuild b = TiffBuild::image(3, 2, bits, spp, 2);
                // The file's byte order and the one given to packRows have to agree, or 16-bit
                // samples would be read with their bytes swapped. Both orders must give the same
                // elements.
                b.bigEndian = big;
                // Tag 338 with 2 declares unassociated alpha, so the colours stay as stored; with
                // 1 the reader would divide them by alpha.
                if (withAlpha)
                    b.tag(338, {2}, kShort);
                b.tag(278, {1});
                b.strips = {packRows(bits, 3 * spp, {stored.begin(), stored.begin() + 3 * spp}, big),
                            packRows(bits, 3 * spp, {stored.begin() + 3 * spp, stored.end()}, big)};
                PixelPlane plane;
                const QString error = readFile(b.bytes(), plane);
                ASSERT_TRUE(error.isEmpty()) << error.toStdString();
                EXPECT_EQ(elements(plane), expected) << (big ? "MM" : "II");
            }
        }
    }
}

TEST(TiffSampleFrame, OrientationAppliedAfterTheRead)
{
    TiffBuild b = grayStrips(3, 2, 2);
    b.tag(274, {3}, kShort); // turned by 180 degrees
    PixelPlane plane;
    ASSERT_TRUE(readFile(b.bytes(), plane).isEmpty());
    EXPECT_EQ(grayOf(plane), (std::vector<std::uint32_t>{12, 11, 10, 2, 1, 0}));
}

TEST(TiffSampleFrame, RefusedModelsAndDepths)
{
    struct Row {
        const char* what;
        TiffBuild file;
        const char* message;
    };
    // For the 48-bit case the samples are packed at 16 bits, and the extra tag 258, BitsPerSample,
    // states 48 instead.
    const std::vector<Row> rows = {
        {"CIELab 9", oneRow(8, 3, 9, {1, 2, 3}), "Unsupported color space!"},
        {"17 bits", oneRow(17, 1, 1, {0}), "Unsupported bit depth!"},
        {"48 bits", oneRow(16, 1, 1, {0, 0, 0}, {{258, {48}}}), "Unsupported bit depth!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PixelPlane plane;
        EXPECT_EQ(readFile(row.file.bytes(), plane).toStdString(), std::string(row.message));
    }
}

TEST(TiffSampleFrame, HostileFiles)
{
    // Cut at every byte of the strips: a clear error or the whole image.
    TiffBuild cutAtEveryRow = grayStrips(5, 4, 1);
    cutAtEveryRow.stripsLast = true;
    const QByteArray whole = cutAtEveryRow.bytes();
    // The last 20 bytes are the 5 x 4 pixels, so the cuts run from no pixel byte to all of them.
    // Cuts at 5, 10 and 15 bytes end on a strip border and must fail too.
    for (int length = whole.size() - 20; length <= whole.size(); ++length) {
        PixelPlane plane;
        const QString error = readFile(whole.left(length), plane);
        EXPECT_EQ(error.toStdString(), length == whole.size() ? "" : "Read error!") << length;
    }
    struct Row {
        const char* what;
        TiffBuild file;
        const char* message;
    };
    // With writeStripTags off, the offsets in tag 273 are given by hand: the second one points 1
    // GiB into a tiny file.
    TiffBuild pastEnd = grayStrips(4, 4, 2);
    pastEnd.writeStripTags = false;
    pastEnd.tag(273, {8, 0x40000000u});
    // Declares 1.6 billion pixels and supplies 1000 bytes; the reader must report the shortage as
    // an ordinary read error.
    TiffBuild huge = TiffBuild::image(40000, 40000, 8, 1, 1);
    huge.strips = {QByteArray(1000, '\x11')};
    // 2^31 is one more than a signed 32-bit int can hold, so the size check has to refuse this
    // width.
    TiffBuild wide = TiffBuild::image(0x80000000u, 1, 8, 1, 1);
    wide.strips = {QByteArray(16, '\0')};
    // One row per strip makes four strips, but only two offsets are given.
    TiffBuild fewOffsets = grayStrips(4, 4, 1);
    fewOffsets.writeStripTags = false;
    fewOffsets.tag(273, {8, 12});
    const std::vector<Row> rows = {
        {"offset past the end", pastEnd, "Read error!"},
        {"40000 x 40000 over 1 KB", huge, "Read error!"},
        {"width 2^31", wide, "Image is too large!"},
        {"fewer offsets than strips", fewOffsets, "false"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PixelPlane plane;
        EXPECT_EQ(readFile(row.file.bytes(), plane).toStdString(), std::string(row.message));
    }
}

TEST(TiffSampleFrame, LimitsAreInjectable)
{
    // The limit is inclusive: width 5 is refused and width 4 passes. Lowering it to 4 exercises
    // the check without a giant image.
    TiffReadLimits limits;
    limits.maxSide = 4;
    PixelPlane plane;
    EXPECT_EQ(readFile(grayStrips(5, 2, 2).bytes(), plane, limits), QStringLiteral("Image is too large!"));
    EXPECT_TRUE(readFile(grayStrips(4, 2, 2).bytes(), plane, limits).isEmpty());
}

} // namespace
