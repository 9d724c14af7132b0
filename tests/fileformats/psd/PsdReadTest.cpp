// The frame and the merged image of hand-made files: signatures and header
// checks, every depth, colour model and compression, reduced reads and the
// preview, indexed and bitmap images, transparency, and hostile lengths.

#include "PsdTestSupport.h"

#include "fileformats/FileFormatBase.h"
#include "storage/ProgressData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <limits>

using namespace PsdTest;

namespace {

// Stored sample of channel c at (x, y): a pattern that differs per channel.
std::uint32_t pattern(int c, std::uint32_t x, std::uint32_t y, int depth)
{
    // One formula feeds both the files and the expected values. For c = 1, x = 2, y = 1 it gives
    // 74 + 11 + 53 = 138. At 16 bits that becomes 138 * 257 + 3 = 35469, or 0x8A8D: the two bytes
    // differ, so a reader that swapped them would be caught.
    const std::uint32_t v = x * 37 + y * 11 + std::uint32_t(c) * 53;
    return depth == 16 ? (v * 257 + 3) & 0xFFFF : v & 0xFF;
}

// Builds one row of a channel as it stands in the file before compression, with samples of more
// than one byte in big-endian order.
QByteArray storedRow(int c, std::uint32_t y, std::uint32_t w, int depth)
{
    QByteArray row;
    for (std::uint32_t x = 0; x < w; ++x) {
        if (depth == 8)
            row.append(char(pattern(c, x, y, 8)));
        else if (depth == 16)
            be16(row, pattern(c, x, y, 16));
        else {
            // The 32-bit depth reuses the 8-bit pattern scaled to 0..1. The tests repeat this same
            // expression, so they can compare the floats for exact equality.
            const float f = float(pattern(c, x, y, 8)) / 255.0f;
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            be32(row, bits);
        }
    }
    return row;
}

// Makes the content for a whole file whose samples can be recomputed with pattern(). A stored
// value of 0 or more replaces the channel count, so channels beyond the colours, such as
// transparency, are filled by the same formula with a higher c.
PsdContent patternFile(int mode, int colours, int depth, int compression, std::uint32_t w, std::uint32_t h,
                    int stored = -1)
{
    PsdContent s;
    s.mode = std::uint16_t(mode);
    s.depth = std::uint16_t(depth);
    s.width = w;
    s.height = h;
    s.compression = compression;
    s.channels = std::uint16_t(stored < 0 ? colours : stored);
    for (int c = 0; c < s.channels; ++c) {
        s.rows.emplace_back();
        for (std::uint32_t y = 0; y < h; ++y)
            s.rows.back().push_back(storedRow(c, y, w, depth));
    }
    return s;
}

QString loadError(const QByteArray& bytes)
{
    return loadPlane(bytes).error;
}

} // namespace

// The head is the signature, a big-endian version and six reserved bytes that must be zero. The
// outcome depends on the head alone and not on which of the two format classes is asked.
TEST(PsdFrame, CheckFileTakesVersionsOneAndTwoOnly)
{
    struct Case {
        QByteArray head;
        bool ok;
    };
    // The explicit length is needed because the literal holds a zero byte. Without it the array
    // would end after 8BPS and the version would be lost.
    const QByteArray v1 = QByteArray("8BPS\x00\x01", 6) + QByteArray(6, '\0');
    QByteArray reserved = v1;
    // Offset 9 lies inside the reserved bytes 6 to 11, so this head differs from the good one in a
    // single reserved byte.
    reserved[9] = 1;
    for (const Case& c : {Case{v1, true}, Case{QByteArray("8BPS\x00\x02", 6) + QByteArray(6, '\0'), true},
                          Case{QByteArray("8BPS\x00\x03", 6) + QByteArray(6, '\0'), false},
                          Case{reserved, false}, Case{QByteArray("8BP"), false}}) {
        // The number picks the class, not the version in the file, so both classes meet both kinds
        // of file.
        for (int version : {1, 2}) {
            FileFormatPSD psd;
            FileFormatPSB psb;
            FileFormatPSD& format = version == 2 ? psb : psd;
            QBuffer buffer;
            // The padding makes even the three-byte head 23 bytes long, so it is refused for its
            // wrong fourth signature byte and not for being short.
            buffer.setData(c.head + QByteArray(20, '\0'));
            EXPECT_EQ(format.CheckFile(&buffer), c.ok) << c.head.toHex().constData();
            if (!c.ok)
                EXPECT_EQ(format.m_LastError, "Bad File Format");
            EXPECT_EQ(buffer.pos(), 0) << "CheckFile only peeks";
        }
    }
}

TEST(PsdFrame, HeaderChecksComeBeforeAnyPlane)
{
    struct Case {
        std::uint16_t version, channels, depth, mode;
        std::uint32_t w, h;
        const char* error;
    };
    const Case cases[] = {
        {1, 1, 5, 7, 4, 4, "Unsupported color space!"}, // the mode before the depth
        {1, 3, 5, 3, 4, 4, "Unsupported bit depth!"},
        {1, 1, 16, 2, 4, 4, "Unsupported bit depth!"}, // palette images are 8-bit only
        {1, 3, 8, 3, 0, 4, "Damaged file!"},
        {1, 3, 8, 3, 30001, 4, "Damaged file!"},
        {1, 3, 8, 3, 4, 30001, "Damaged file!"},
        {2, 3, 8, 3, 300001, 4, "Damaged file!"},
        {1, 57, 8, 3, 4, 4, "Damaged file!"},
        {1, 0, 8, 3, 4, 4, "Damaged file!"},
    };
    for (const Case& c : cases) {
        // No rows are given, so the file has no samples to read. The expected message therefore
        // has to come from the header check and not from a failed read of a plane.
        PsdContent s;
        s.version = c.version;
        s.channels = c.channels;
        s.depth = c.depth;
        s.mode = c.mode;
        s.width = c.w;
        s.height = c.h;
        const QByteArray bytes = buildPsd(s);
        EXPECT_EQ(loadError(bytes), c.error) << c.w << "x" << c.h << " mode " << c.mode;
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(bytes);
        ImageInfo info;
        // The two quick queries must refuse the same headers as the full load, or a browser would
        // show sizes for a file that can't be opened.
        EXPECT_FALSE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_TRUE(format.GetThumbnailSizes(&buffer).isEmpty());
    }
    // The largest side of each version reads; PSB sides beyond the PSD limit are fine.
    for (const auto& [version, w, h] : {std::tuple<std::uint16_t, std::uint32_t, std::uint32_t>{1, 30000, 1},
                                        {1, 1, 30000}, {2, 30001, 1}, {2, 300000, 1}}) {
        // One side is kept at 1 so that the largest sizes stay cheap to build. 30001 is refused
        // for version 1 in the table above and accepted here for version 2.
        PsdContent large = patternFile(1, 1, 8, 1, w, h);
        large.version = version;
        const QByteArray bytes = buildPsd(large);
        const Loaded l = loadPlane(bytes);
        ASSERT_TRUE(l.ok) << w << "x" << h << ": " << l.error.toStdString();
        EXPECT_EQ(l.plane.width(), int(w));
        EXPECT_EQ(l.plane.height(), int(h));
    }
    // The format has no channel of its own to load.
    {
        FileFormatPSD format;
        QBuffer buffer;
        // The file itself is valid, so the refusal below comes from the format and not from
        // damage.
        buffer.setData(buildPsd(patternFile(1, 1, 8, 1, 4, 4)));
        ChannelRef channel;
        EXPECT_FALSE(format.LoadChannel(&buffer, channel));
    }
}

// Runs each combination of 4 colour models, 3 depths and 4 compressions through the same pattern,
// 48 files in all, then compares the channels with the values worked out again from pattern().
TEST(PsdMerged, EveryDepthModelAndCompression)
{
    struct Model {
        int mode, colours;
        std::vector<int> ids;
    };
    // Pairs the colour mode number in the file with the channel ids of the loaded plane: gray is
    // 1, RGB 2 to 4, CMYK 5 to 8 and Lab 9 to 11. Id 13 is the alpha, checked separately below.
    const Model models[] = {{1, 1, {1}}, {3, 3, {2, 3, 4}}, {4, 4, {5, 6, 7, 8}}, {9, 3, {9, 10, 11}}};
    // The sides differ and are odd, so swapped sides or a row length rounded to an even number
    // would shift the samples and show up.
    const std::uint32_t w = 19, h = 7;
    for (const Model& m : models)
        for (int depth : {8, 16, 32})
            for (int compression = 0; compression <= 3; ++compression) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << m.mode << " depth " << depth << " compression " << compression);
                const Loaded l =
                    loadPlane(buildPsd(patternFile(m.mode, m.colours, depth, compression, w, h)));
                ASSERT_TRUE(l.ok) << l.error.toStdString();
                ASSERT_EQ(l.plane.width(), int(w));
                ASSERT_EQ(l.plane.getColorType(), depth == 8 ? -1 : depth == 16 ? -2 : -3);
                const bool cmyk = m.mode == 4;
                // 16-bit Lab a and b: the file's s / 256 - 128 as the engine's (a + 128) * 257.
                const auto lab16 = [](std::uint32_t s) { return std::min(65535L, std::lround(s * 257.0 / 256)); };
                for (int c = 0; c < m.colours; ++c) {
                    const int id = m.ids[std::size_t(c)];
                    // Mismatches are counted and reported once per channel, where a check per
                    // sample could print up to 19 * 7 = 133 failures for one fault.
                    std::size_t bad = 0;
                    if (depth == 8) {
                        const auto v = samples(l.plane, id);
                        for (std::uint32_t y = 0; y < h; ++y)
                            for (std::uint32_t x = 0; x < w; ++x) {
                                const std::uint32_t s = pattern(c, x, y, 8);
                                // CMYK is stored inverted in the file, so a stored 138 must load
                                // as 255 - 138 = 117. The other models keep the stored value.
                                bad += v[y * w + x] != (cmyk ? 255 - s : s);
                            }
                    } else if (depth == 16) {
                        const auto v = samples16(l.plane, id);
                        for (std::uint32_t y = 0; y < h; ++y)
                            for (std::uint32_t x = 0; x < w; ++x) {
                                const std::uint32_t s = pattern(c, x, y, 16);
                                // Three cases: CMYK is inverted, so 35469 becomes 30066; the Lab
                                // channels after the first are rescaled, so 35469 becomes 35608;
                                // everything else stays as stored. The rescaling would take 65535
                                // to 65791, hence the limit in lab16.
                                bad += v[y * w + x] != (cmyk ? 65535 - s : m.mode == 9 && c > 0 ? lab16(s) : s);
                            }
                    } else {
                        const auto v = samplesF(l.plane, id);
                        for (std::uint32_t y = 0; y < h; ++y)
                            for (std::uint32_t x = 0; x < w; ++x)
                                bad +=
                                    v[y * w + x] != float(pattern(c, x, y, 8)) / 255.0f; // no inversion at 32
                    }
                    EXPECT_EQ(bad, 0u) << "channel " << id;
                }
                // Without transparency the alpha is the type's maximum.
                if (depth == 8)
                    EXPECT_EQ(samples(l.plane, 13), std::vector<std::uint8_t>(w * h, 255));
                else if (depth == 16)
                    EXPECT_EQ(samples16(l.plane, 13), std::vector<std::uint16_t>(w * h, 65535));
                else
                    EXPECT_EQ(samplesF(l.plane, 13), std::vector<float>(w * h, 1.0f));
            }
}

TEST(PsdMerged, FloatsAreClampedAndNaNIsZero)
{
    // Three gray pixels in one row, uncompressed, so that the floats put in below reach the reader
    // unchanged.
    PsdContent s = patternFile(1, 1, 32, 0, 3, 1);
    QByteArray row;
    // One value above the range, one below it and one that is not a number. NaN needs its own case
    // because comparisons with it are false, so a plain clamp may let it through.
    for (float f : {1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN()}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        be32(row, bits);
    }
    // The new row has to hold the same 12 bytes as the one it replaces, three samples of four
    // bytes, or the file would no longer match its header.
    s.rows[0][0] = row;
    const Loaded l = loadPlane(buildPsd(s));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(samplesF(l.plane, 1), (std::vector<float>{1.0f, 0.0f, 0.0f}));
}

// Only a negative layer count tells that the merged colour lies over white
// (the matte comes off); under a count of 0 the colour is read as stored.
TEST(PsdMerged, OnlyANegativeLayerCountTakesTheMatteOff)
{
    PsdContent s;
    // Three colour channels of 0xC0 and a fourth of 0x80, which serves as transparency of about
    // one half. A matte changes nothing where alpha is full, so a partly transparent value is
    // needed.
    s.channels = 4;
    for (char v : {char(0xC0), char(0xC0), char(0xC0), char(0x80)})
        s.rows.push_back(std::vector<QByteArray>(3, QByteArray(4, v)));
    // The count is a signed 16-bit number, so 0xFFFF reads as -1 while 0 is the plain case.
    for (std::uint32_t count : {0u, 0xFFFFu}) {
        SCOPED_TRACE(count);
        // The content is reused by both passes. Without this the second count would be appended
        // behind the first and the reader would still see 0.
        s.layerSection.clear();
        // The length 2 covers just the count that follows it. The zero after the count is the
        // length of an empty global mask block.
        be32(s.layerSection, 2);
        be16(s.layerSection, count);
        be32(s.layerSection, 0);
        const Loaded l = loadPlane(buildPsd(s));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const std::vector<std::uint8_t> red = samples(l.plane, 2);
        ASSERT_FALSE(red.empty());
        // With count 0 the red must stay 192. Taking white off at alpha 128 would give about (192
        // - 127) * 255 / 128 = 129, but the check asks only that the value has changed.
        EXPECT_EQ(red[0] == 0xC0, count == 0) << int(red[0]);
    }
}

TEST(PsdMerged, BitmapBecomesEightBitGray)
{
    PsdContent s;
    s.mode = 0;
    s.depth = 1;
    s.channels = 1;
    s.width = 10;
    s.height = 2;
    // Ten pixels take two bytes per row, high bit first, and the last six bits are padding. A set
    // bit is black: 0xA0 0x40 is 10100000 01, which loads as 0, 255, 0, five times 255, 255, 0.
    // The second row has its ten bits set and loads as zeros.
    s.rows = {{QByteArray("\xA0\x40", 2), QByteArray("\xFF\xC0", 2)}};
    for (int compression : {0, 1}) {
        s.compression = compression;
        const Loaded l = loadPlane(buildPsd(s));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.plane.getColorType(), -1);
        EXPECT_EQ(samples(l.plane, 1),
                  (std::vector<std::uint8_t>{0, 255, 0, 255, 255, 255, 255, 255, 255, 0,
                                             0, 0,   0, 0,   0,   0,   0,   0,   0,   0}));
    }
}

TEST(PsdMerged, IndexedGoesThroughThePaletteWithItsTransparencyIndex)
{
    PsdContent s;
    s.mode = 2;
    s.channels = 1;
    s.width = 8;
    s.height = 2;
    // The palette is planar: 256 reds, then 256 greens, then 256 blues, and not triples.
    QByteArray palette(768, '\0');
    for (int i = 0; i < 256; ++i) {
        // Red equals the index and green its complement, so the loaded colours tell which entry
        // was used, and mixed-up thirds of the palette would be noticed.
        palette[i] = char(i);
        palette[256 + i] = char(255 - i);
        palette[512 + i] = char(i / 2);
    }
    s.colorModeData = palette;
    s.rows = {{QByteArray("\x00\x05\x07\x05\xFF\x01\x05\x02", 8),
               QByteArray("\x05\x05\x06\x04\x03\x02\x01\x00", 8)}};
    for (bool transparent : {false, true}) {
        QByteArray index;
        be16(index, 5);
        // Resource 1047 names the transparent palette index as a 16-bit number. The pass without
        // it shows that index 5 is opaque unless the file says otherwise.
        s.resources = transparent ? resource(1047, index) : QByteArray();
        const Loaded l = loadPlane(buildPsd(s));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_TRUE(l.plane.hasChannel(2) && !l.plane.hasChannel(12)) << "an RGB plane";
        const auto red = samples(l.plane, 2), green = samples(l.plane, 3), alpha = samples(l.plane, 13);
        for (int i = 0; i < 16; ++i) {
            // The cast matters for 0xFF, which could be -1 as a plain char. This index hides the
            // byte array of the same name outside the loop. For i = 1 it is 5: red 5, green 250,
            // and alpha 0 in the transparent pass.
            const std::uint8_t index = std::uint8_t(s.rows[0][std::size_t(i / 8)][i % 8]);
            EXPECT_EQ(red[std::size_t(i)], index);
            EXPECT_EQ(green[std::size_t(i)], 255 - index);
            EXPECT_EQ(alpha[std::size_t(i)], transparent && index == 5 ? 0 : 255) << i;
        }
    }
}

TEST(PsdMerged, FiveStoredChannelsUnderRunLength)
{
    // Colours, transparency and one more alpha channel: the counts of all
    // five are passed over, the fifth channel is not read. One of our older
    // files, so its colour is taken as stored.
    PsdContent s = patternFile(3, 3, 8, 1, 9, 5, 5);
    // One 32-bit id for each channel beyond the colours, in stored order. Id 0 marks the
    // transparency and 7 stands for an ordinary alpha channel, so the fourth stored channel
    // becomes the alpha of the plane.
    QByteArray ids;
    be32(ids, 0);
    be32(ids, 7);
    s.resources = resource(1053, ids) + resource(1035, "ORVIK Test");
    const Loaded l = loadPlane(buildPsd(s));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const auto alpha = samples(l.plane, 13);
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 9; ++x)
            ASSERT_EQ(alpha[y * 9 + x], pattern(3, x, y, 8));
    // Index 10 is x = 1, y = 1 in rows of 9, where the pattern gives 106 + 37 + 11 = 154. The
    // table of counts takes 5 * 5 * 2 = 50 bytes; skipping only those of the channels wanted would
    // make the rows start in the wrong place.
    EXPECT_EQ(samples(l.plane, 4)[10], pattern(2, 1, 1, 8));
    EXPECT_FALSE(l.plane.hasChannel(14));
}

TEST(PsdMerged, PreviewFactor)
{
    struct Case {
        std::uint32_t w, h, size, factor;
    };
    // The expected factor is the largest power of two up to 32 that leaves the longer side at or
    // above the wanted size. 6000 / 8 = 750 reaches 512 but 6000 / 16 = 375 does not, so 8. 3000 /
    // 16 = 187 reaches 100 but 3000 / 32 = 93 does not, so 16. The last two cases stop at the
    // limit of 32.
    for (const Case& c : {Case{6000, 4000, 512, 8}, Case{600, 400, 512, 1}, Case{3000, 2000, 100, 16},
                          Case{100000, 1, 512, 32}, Case{1, 1, 0, 32}})
        EXPECT_EQ(PsdFileStruct::previewFactor(c.w, c.h, c.size), c.factor) << c.w << "x" << c.h;
}

TEST(PsdMerged, ReducedReadTakesEveryFactorthRowOfEachChannel)
{
    for (int compression : {0, 1, 3}) {
        const PsdContent s = patternFile(3, 3, 8, compression, 23, 100);
        const QByteArray bytes = buildPsd(s);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Here the reader is driven step by step instead of through the format class. The steps
        // follow the order of the sections in the file, because each section starts where the one
        // before it ends. 26 is the size of the fixed header.
        PsdFileStruct psd(&buffer, 1);
        psd.readHeader();
        psd.readColorModeData(26);
        psd.readImageResources(psd.imageResourcesOffset, makeContainerNode());
        psd.readLayerAndMaskInfo(psd.layerAndMaskOffset);
        PixelPlane plane;
        psd.readMergedImage(plane, 4);
        // Sides are rounded up: columns 0, 4, 8, 12, 16 and 20 of the 23 are taken, which makes 6,
        // and 100 rows give exactly 25.
        ASSERT_EQ(plane.width(), 6);
        ASSERT_EQ(plane.height(), 25);
        for (int c = 0; c < 3; ++c) {
            const auto v = samples(plane, 2 + c);
            for (std::uint32_t y = 0; y < 25; ++y)
                for (std::uint32_t x = 0; x < 6; ++x)
                    ASSERT_EQ(v[y * 6 + x], pattern(c, 4 * x, 4 * y, 8))
                        << compression << " " << c << " " << y;
        }

        // The full plane and a preview in the same pass.
        PixelPlane full, preview;
        // The merged image is read a second time through the same object, so the reader must find
        // its start again and not go on from where the first read stopped.
        psd.readMergedImageWithPreview(full, preview, 10);
        EXPECT_EQ(full.height(), 100);
        EXPECT_EQ(preview.width(), 3); // factor 8 (100 / 8 = 12 reaches 10)
        EXPECT_EQ(preview.height(), 13);
        // Row 1, column 2 of the preview stands for x = 16, y = 8 in the file at factor 8. Channel
        // 3 is green, the second stored channel.
        EXPECT_EQ(samples(preview, 3)[1 * 3 + 2], pattern(1, 16, 8, 8));
        // The very last sample of the last colour, which is right only if no row was lost or
        // shifted on the way.
        EXPECT_EQ(samples(full, 4)[99 * 23 + 22], pattern(2, 22, 99, 8));
    }
}

TEST(PsdMerged, CutAndHostileDataEndWithAMessage)
{
    const QByteArray whole = buildPsd(patternFile(3, 3, 8, 0, 64, 64));
    // Cuts at every boundary and inside the data: a message, never a document.
    const Sections s = sections(whole);
    // The cuts at 0 and 12 break the header and 26 leaves nothing after it. 29 and the small
    // offsets fall within length fields or just behind them, and the last ones leave the samples
    // incomplete, down to a single missing byte.
    for (int cut : {0, 12, 26, 29, s.resources, s.resources + 2, s.layers, s.layers + 3, s.merged,
                    s.merged + 1, s.merged + 100, whole.size() - 1}) {
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(whole.left(cut));
        Orvik::Document::DocumentList list;
        EXPECT_FALSE(format.LoadData(&buffer, &list, nullptr)) << cut;
        EXPECT_FALSE(format.m_LastError.isEmpty()) << cut;
        // A failed load must not leave a half-read document behind in the caller's list.
        EXPECT_TRUE(list.snapshots.documents.empty());
    }
    {
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(whole.left(whole.size() - 1));
        Orvik::Document::DocumentList list;
        EXPECT_FALSE(format.LoadData(&buffer, &list, nullptr));
        EXPECT_EQ(format.m_LastError, "Read error!");
    }
    // Run-length counts that claim more than the file holds.
    QByteArray rle = buildPsd(patternFile(3, 3, 8, 1, 64, 64));
    // The table of row counts starts right behind the two-byte compression code.
    const int counts = sections(rle).merged + 2;
    // This is the high byte of the first 16-bit count, so the first row now claims at least 0x7F00
    // = 32512 bytes although it holds 64 samples.
    rle[counts] = char(0x7F);
    EXPECT_EQ(loadError(rle), "Damaged file!");
    // A PSB layer section length far past the end.
    PsdContent big = patternFile(3, 3, 8, 0, 4, 4);
    big.version = 2;
    QByteArray b = buildPsd(big);
    const int lengthAt = sections(b).layers;
    // The length has 64 bits in a PSB file, and this sets its top byte. The result is at least 2
    // to the power of 62: huge, yet still positive as a signed number, so a check for negative
    // lengths alone would not catch it.
    b[lengthAt] = char(0x40);
    EXPECT_EQ(loadError(b), "Damaged file!");
    // A resource section longer than the file.
    QByteArray r = buildPsd(patternFile(3, 3, 8, 0, 4, 4));
    // The resource length follows the 26 bytes of header and the 4 bytes of the empty colour mode
    // section. Setting its top byte to 0x10 claims at least 268 million bytes.
    r[26 + 4] = char(0x10);
    EXPECT_EQ(loadError(r), "Damaged file!");
    // Transparency claimed with only the colour channels stored.
    PsdContent claim = patternFile(3, 3, 8, 0, 4, 4);
    QByteArray zero;
    be32(zero, 0);
    // Id 0 announces a transparency channel, but the file ends after three planes. The lengths are
    // consistent, so the fault shows up as a failed read and not as damage.
    claim.resources = resource(1053, zero);
    EXPECT_EQ(loadError(buildPsd(claim)), "Read error!");
}

TEST(PsdMerged, PackBitsRowsStayWithinTheirRow)
{
    // A run that overruns its row and a literal cut by the count.
    const std::uint8_t data[] = {0x81, 7, 0x03, 1, 2};
    // The 9s are markers that show which bytes the decoder has touched.
    std::uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    // The byte 0x81 asks for 257 - 129 = 128 copies of 7, but the row has room for 4. The decoder
    // must stop there and return what it wrote, leaving the marker behind the row as it was.
    EXPECT_EQ(unpackBitsRow(data, 2, out, 4), 4u);
    EXPECT_EQ(out[3], 7);
    EXPECT_EQ(out[4], 9);
    // The byte 0x03 announces four literal bytes while two are left in the input. The two are
    // copied and counted, and nothing past the input is read.
    EXPECT_EQ(unpackBitsRow(data + 2, 3, out, 6), 2u);
    std::vector<std::uint8_t> packed;
    // Mixes a run, single bytes and a run of just two, so the packer has to switch between runs
    // and literals within one row.
    const std::uint8_t row[] = {1, 1, 1, 1, 2, 3, 3, 4};
    packBitsRow(row, sizeof row, packed);
    std::uint8_t back[8] = {};
    EXPECT_EQ(unpackBitsRow(packed.data(), packed.size(), back, 8), 8u);
    EXPECT_EQ(0, std::memcmp(back, row, 8));
}

TEST(PsdMerged, CancelEndsTheLoad)
{
    Orvik::DataStorage::ProgressData progress;
    // The cancel is set before the load begins, so the reader has to look at it during its own
    // work. The file is valid and would load otherwise.
    progress.cancel();
    FileFormatPSD format;
    QBuffer buffer;
    buffer.setData(buildPsd(patternFile(3, 3, 8, 1, 16, 16)));
    Orvik::Document::DocumentList list;
    EXPECT_FALSE(format.LoadData(&buffer, &list, &progress));
    EXPECT_EQ(format.m_LastError, "Canceled by user");
    EXPECT_TRUE(list.snapshots.documents.empty());
}

TEST(PsdLoad, FlatFileBecomesOneBackgroundLayerWithItsHints)
{
    FileFormatPSD format;
    QBuffer buffer;
    buffer.setData(buildPsd(patternFile(3, 3, 8, 1, 30, 20)));
    Orvik::Document::DocumentList list;
    ASSERT_TRUE(format.LoadData(&buffer, &list, nullptr)) << format.m_LastError.toStdString();
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    const Orvik::Document::DocumentData* doc = list.current();
    EXPECT_EQ(doc->GetSize().width, 30);
    // The channel set is a bit mask: 0x201C has bits 2, 3, 4 and 13 set, which are red, green,
    // blue and the alpha.
    EXPECT_EQ(doc->GetChannels(), 0x201Cu);
    const auto& meta = doc->GetMetaData();
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PSD");
    EXPECT_TRUE(meta->GetSection("/TMP/FileHints")->GetValue("MissingProfile").toBool());
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toUInt(), 30u);
    // The hint above says that the file brought no colour profile, yet the document must still
    // have one.
    EXPECT_TRUE(doc->GetProfile());
}

TEST(PsdLayerChannels, DamageIsCountedAndCancelStops)
{
    // Two layers of 6 x 4: the first's green channel claims run-length rows
    // past its stored length; everything else is raw and whole.
    const auto channelData = [](int value, bool damaged) {
        // The damaged form has the run-length code 1, the counts 2, 2, 200 and 200, and packed
        // data for the first two rows alone, 14 bytes in all. The byte -5 repeats the next one six
        // times, which fills a row.
        QByteArray d;
        if (damaged) {
            be16(d, 1);
            for (int y = 0; y < 4; ++y)
                be16(d, y < 2 ? 2 : 200);
            for (int y = 0; y < 2; ++y)
                d.append(char(-5)).append(char(value));
            return d;
        }
        be16(d, 0);
        // The raw form is the code 0 and 6 * 4 = 24 equal bytes, 26 in all.
        d.append(QByteArray(24, char(value)));
        return d;
    };
    QByteArray data;
    std::vector<PsdLayerRecord> records(2);
    for (int l = 0; l < 2; ++l) {
        records[std::size_t(l)].name = QStringLiteral("L%1").arg(l);
        // The rectangle doesn't start at the origin, while the samples are fetched below from 0,
        // 0: the channels are addressed relative to their layer.
        records[std::size_t(l)].rect = IRect(1, 2, 7, 6);
        for (int c = 0; c < 3; ++c) {
            // The fill value differs for each channel, 1 to 3 in the first layer and 11 to 13 in
            // the second, so data read from a wrong place gives itself away.
            const QByteArray d = channelData(10 * l + c + 1, l == 0 && c == 1);
            PsdChannelEntry e;
            e.psdId = std::int16_t(c);
            e.channelId = 2 + c;
            // The length includes the two-byte compression code. It is the true stored size for
            // the damaged channel too, which is what lets the reader find the next one.
            e.length = std::uint64_t(d.size());
            records[std::size_t(l)].channels.push_back(e);
            data.append(d);
        }
    }
    // The filler on both sides makes a wrong start or an overrun read x or y bytes instead of
    // failing quietly at the edge of the buffer.
    const QByteArray file = QByteArray(10, 'x') + data + QByteArray(4, 'y');
    const auto read = [&](Orvik::DataStorage::ProgressData* progress, qint64 end, QString* error) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        // No header is read here, so the values it would supply are set by hand before the
        // channels are read.
        psd.colorModel = 2;
        psd.depth = 8;
        psd.sampleType = -1;
        // The records are copied, so each call starts with fresh ones and the runs don't affect
        // each other.
        psd.layerRecords = records;
        psd.setProgress(progress);
        try {
            // The return value is the number of bytes used, 5 * 26 + 14 = 144. When the call
            // throws, the two checks below are skipped and the message is handed out instead.
            const qint64 n = psd.readLayerChannels(10, end);
            EXPECT_EQ(n, data.size());
            EXPECT_EQ(buffer.pos(), 10 + data.size());
        } catch (const FileFormatError& e) {
            *error = e.message();
        }
        return std::make_pair(psd.damagedChannels, psd.layerRecords);
    };
    QString error;
    const auto [damaged, out] = read(nullptr, 10 + data.size(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(damaged, 1);
    // The damaged channel keeps its first two rows; the next channels read from their own start.
    std::vector<std::uint8_t> green(24);
    Orvik::DataStorage::getData(*out[0].channels[1].channel, IRect(0, 0, 6, 4), green.data(), 0);
    EXPECT_EQ(green[0], 2);
    // With rows of six samples, 11 is the last one of the second row and 12 the first of the
    // third, so these two checks mark the exact edge between kept and lost rows.
    EXPECT_EQ(green[11], 2);
    EXPECT_EQ(green[12], 0);
    std::vector<std::uint8_t> blue(24);
    Orvik::DataStorage::getData(*out[1].channels[2].channel, IRect(0, 0, 6, 4), blue.data(), 0);
    EXPECT_EQ(blue, std::vector<std::uint8_t>(24, 13));

    // A channel whose length runs past the section is damage of the section.
    error.clear();
    // The section now ends one byte before the last channel does. Unlike a bad row inside a
    // channel, which is counted and skipped, this must end the read with an error.
    read(nullptr, 10 + data.size() - 1, &error);
    EXPECT_EQ(error, "Damaged file!");

    // A cancel ends the whole read at once.
    Orvik::DataStorage::ProgressData progress;
    progress.cancel();
    error.clear();
    read(&progress, 10 + data.size(), &error);
    EXPECT_EQ(error, "Canceled by user");
}

// A run-length image cut inside its table of row counts is damage found
// before the table is made, in PSD (16-bit counts) and PSB (32-bit).
TEST(PsdMerged, CutInsideTheRowCountTableIsDamage)
{
    for (std::uint16_t version : {1, 2}) {
        SCOPED_TRACE(version);
        PsdContent s = patternFile(3, 3, 8, 1, 9, 5);
        s.version = version;
        const QByteArray whole = buildPsd(s);
        const int table = sections(whole).merged + 2;
        // The largest cut leaves the table one byte short: 3 * 5 * 2 - 1 = 29 bytes in PSD and 3 *
        // 5 * 4 - 1 = 59 in PSB.
        for (int inside : {1, 7, 3 * 5 * (version == 2 ? 4 : 2) - 1})
            EXPECT_EQ(loadError(whole.left(table + inside)), "Damaged file!") << inside;
    }
}

// A stored row that decodes short ends in zeros, whatever the row before held.
TEST(PsdMerged, ShortRunLengthRowsEndInZeros)
{
    PsdContent s;
    s.mode = 1;
    s.channels = 1;
    s.width = 6;
    s.height = 2;
    s.compression = 1;
    QByteArray file = buildPsd(s); // ends with the compression code
    // The counts are sizes in packed bytes: 2 for the repeat of the first row and 3 for the
    // literal of the second, its length byte and two samples.
    be16(file, 2);
    be16(file, 3);
    file.append(char(-5)).append(char(0xFF));         // six of 0xFF
    file.append(char(1)).append(char(0x10)).append(char(0x20)); // two bytes only
    const Loaded l = loadPlane(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // The first row is full of 0xFF, so a row buffer that isn't cleared would leave 0xFF in the
    // last four places instead of zeros.
    const std::vector<std::uint8_t> want = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x20, 0, 0, 0, 0};
    EXPECT_EQ(samples(l.plane, 1), want);
}

// Runs longer than one PackBits run (128) are split; ImageMagick decodes
// the rows as we do.
TEST(PsdSave, LongRunsSplitAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 129 is one more than a full run and leaves a single byte over, 130 leaves two, and 300 needs
    // two full runs and one of 44.
    for (int width : {129, 130, 300}) {
        SCOPED_TRACE(width);
        PixelPlane plane(ChannelSet(0x2), -1, ISize{width, 2});
        std::vector<std::uint8_t> v(std::size_t(width) * 2, 0xFF);
        // This also shortens the run in the second row by one, to 128, 129 and 299, so the exact
        // limit is tested as well.
        v[std::size_t(width)] = 7; // the second row starts with another byte
        fillChannel(plane, 1, v);
        SaveChoices c;
        c.alpha = false;
        const QByteArray f = savePlane(plane, c);
        ASSERT_FALSE(f.isEmpty());
        EXPECT_EQ(rd16(f, sections(f).merged), 1) << "run-length";
        const Loaded l = loadPlane(f);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(samples(l.plane, 1), v);
        const QString path = dir.filePath("runs.psd");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f);
        // The file must be closed before the other program opens it, or part of the data could
        // still sit in the write buffer.
        out.close();
        // In a PSD file the image with index 0 is the merged one. It is written to standard output
        // as bare 8-bit gray bytes, which can be compared directly with v.
        const QByteArray theirs = runPeer("convert", {path + "[0]", "-depth", "8", "gray:-"});
        EXPECT_EQ(theirs, QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())));
    }
}

// An image resource whose size runs past the resource section is damage,
// though the file goes on long enough to hold it.
TEST(PsdResourcesRead, ResourcePastItsSectionIsDamage)
{
    PsdContent s = patternFile(3, 3, 8, 0, 16, 16);
    // The block is put together by hand because its size field has to lie: it claims 200 bytes and
    // 20 follow. The 16 * 16 * 3 = 768 bytes of samples behind the section would satisfy the read,
    // so the end of the file can't reveal the fault.
    QByteArray block("8BIM");
    be16(block, 1039);
    be16(block, 0); // empty name, padded
    be32(block, 200);
    block.append(QByteArray(20, 'p'));
    s.resources = block;
    EXPECT_EQ(loadError(buildPsd(s)), "Damaged file!");
    // The same block within its section reads.
    block = resource(1039, QByteArray(20, 'p'));
    s.resources = block;
    EXPECT_TRUE(loadPlane(buildPsd(s)).ok);
}

// The thumbnail's header is part of its size: a 1 x 1 file whose last
// resource is the thumbnail reads no further than its data.
TEST(PsdResourcesRead, ThumbnailAsTheLastResourceOfATinyFile)
{
    PsdContent s = patternFile(3, 3, 8, 0, 1, 1);
    QByteArray thumb;
    // Format, width, height, bytes per row, total size and compressed size. With the two 16-bit
    // fields below, bits per pixel and planes, the header is 28 bytes long.
    for (std::uint32_t v : {1u, 1u, 1u, 4u, 4u, 4u})
        be32(thumb, v);
    be16(thumb, 24);
    be16(thumb, 1);
    // Just the start and end markers of a JPEG, with no picture between them. The load must
    // succeed regardless.
    thumb.append("\xFF\xD8\xFF\xD9", 4);
    s.resources = resource(1036, thumb);
    const QByteArray file = buildPsd(s);
    // A reader that counted the 28 header bytes on top of the resource size would run past the end
    // of the file here. A larger image would hide that, because its samples would fill the gap.
    ASSERT_LT(file.size() - (26 + 4 + s.resources.size()), 28) << "less than a header follows";
    const Loaded l = loadPlane(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(samples(l.plane, 2), std::vector<std::uint8_t>{std::uint8_t(pattern(0, 0, 0, 8))});
}

// Channel rows read straight from the stream: a run-length row whose count
// runs past the layer information is damage though the file goes on (the
// rows before it stay), and 16-bit run-length rows are big-endian.
TEST(PsdLayerChannels, RunLengthRowsPastTheSectionAndSixteenBits)
{
    const auto read = [](const QByteArray& data, int depth, int w, int h, int* damaged) {
        // The 600 bytes at the end are enough for a row count of 200, so the read itself would
        // succeed. Only a check against the end passed to readLayerChannels can find the damage.
        const QByteArray file = QByteArray(10, 'x') + data + QByteArray(600, 'y');
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        psd.colorModel = 2;
        psd.depth = std::uint16_t(depth);
        psd.sampleType = depth == 16 ? -2 : -1;
        PsdLayerRecord r;
        r.rect = IRect(0, 0, w, h);
        PsdChannelEntry e;
        e.psdId = 0;
        e.channelId = 2;
        e.length = std::uint64_t(data.size());
        r.channels.push_back(e);
        psd.layerRecords = {r};
        psd.readLayerChannels(10, 10 + data.size());
        *damaged = psd.damagedChannels;
        return psd.layerRecords[0].channels[0].channel;
    };
    {
        QByteArray d;
        be16(d, 1);
        // The first two rows are a length byte and four literals each, hence 5. The third claims
        // 200 bytes where none are left.
        for (int count : {5, 5, 200})
            be16(d, std::uint32_t(count));
        d.append(char(3)).append("\x0A\x14\x1E\x28", 4);
        d.append(char(3)).append("\x32\x3C\x46\x50", 4);
        int damaged = 0;
        const auto channel = read(d, 8, 4, 3, &damaged);
        EXPECT_EQ(damaged, 1);
        std::vector<std::uint8_t> got(12);
        Orvik::DataStorage::getData(*channel, IRect(0, 0, 4, 3), got.data(), 0);
        // 0x0A to 0x50 are the values 10 to 80. The third row stays at zero.
        EXPECT_EQ(got, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 0, 0, 0, 0}));
    }
    {
        // 0x00FF next to 0xFF00 puts two equal bytes across the border of two samples, so a run
        // may span it. The values must be put together after unpacking, and these two would trade
        // places if the bytes were swapped.
        const std::vector<std::uint16_t> values = {0x1234, 0xABCD, 0x00FF, 0xFF00, 0x1234, 0x1234};
        QByteArray row;
        for (std::uint16_t v : values)
            be16(row, v);
        const QByteArray packed = testPackBits(row);
        QByteArray d;
        be16(d, 1);
        be16(d, std::uint32_t(packed.size()));
        d.append(packed);
        int damaged = 0;
        const auto channel = read(d, 16, 6, 1, &damaged);
        EXPECT_EQ(damaged, 0);
        std::vector<std::uint16_t> got(6);
        Orvik::DataStorage::getData(*channel, IRect(0, 0, 6, 1), got.data(), 0);
        EXPECT_EQ(got, values);
    }
}

TEST(PsdFrame, ImageInfoAndMetadataOfImageMagicksFiles)
{
    // What the file browser shows before any pixel is read, against
    // ImageMagick's own account of the files it wrote.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QStringList options;
        std::uint32_t channels;
        std::uint32_t model;
    };
    // The last two columns are the expected channel count and colour model. Transparency counts as
    // a channel but leaves the model alone: alpha.psd has 4 channels with the model of RGB, while
    // cmyk.psd has 4 with its own.
    const Case cases[] = {
        {"rgb16.psd", {"-depth", "16"}, 3, 2},
        {"grey.psd", {"-colorspace", "Gray", "-depth", "8"}, 1, 1},
        {"cmyk.psd", {"-colorspace", "CMYK", "-depth", "8"}, 4, 3},
        {"alpha.psd", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel"}, 4, 2},
        {"wide.psb", {"-depth", "16"}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        runPeer("convert", QStringList{"-size", "9x5", "xc:#336699", "-units", "PixelsPerInch", "-density", "150"} +
                               c.options + QStringList{path});
        // Asks for width, height, depth and horizontal resolution, split at the blanks. The checks
        // below use them in this order.
        const QList<QByteArray> seen =
            runPeer("identify", {"-format", "%w %h %z %x", path + "[0]"}).trimmed().split(' ');
        ASSERT_EQ(seen.size(), 4);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        // The PSD class also handles wide.psb, so the version in the header has to decide how the
        // file is read.
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(bytes);
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr)) << format.m_LastError.toStdString();
        EXPECT_EQ(info.width, seen[0].toUInt());
        EXPECT_EQ(info.height, seen[1].toInt());
        EXPECT_EQ(info.bitsPerChannel, seen[2].toUInt());
        EXPECT_EQ(info.channelCount, c.channels);
        EXPECT_EQ(info.colorModel, c.model);

        // A fresh buffer lets the metadata be read without relying on the state in which
        // GetImageInfo left the first one.
        QBuffer again;
        again.setData(bytes);
        MetaData::ptr_t meta(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&again, &meta)) << format.m_LastError.toStdString();
        const auto std = meta->GetSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetValue("Width").toUInt(), seen[0].toUInt());
        EXPECT_EQ(std->GetValue("Height").toUInt(), seen[1].toUInt());
        EXPECT_NEAR(std->GetValue("XResolution").toDouble(), seen[3].toDouble(), 1e-3);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PSD");
    }
}

TEST(PsdMerged, PlaneWithThumbnailFromTheResourceOrTheMergedImage)
{
    // ImageMagick writes no thumbnail resource and our save one of 160
    // pixels: both previews come from a reduced read of the merged image.
    // A thumbnail of 256 pixels or more (told apart by its own colour)
    // serves as it is. Each gives the full plane beside it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("flat.psd");
    runPeer("convert", {"-size", "300x120", "xc:#336699", path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray theirs = file.readAll();
    bool found = false;
    findResource(theirs, 1036, &found);
    // Makes sure that this file really has no thumbnail resource, or the first case would not test
    // the reduced read.
    ASSERT_FALSE(found);
    const Loaded flat = loadPlane(theirs);
    ASSERT_TRUE(flat.ok) << flat.error.toStdString();
    const QByteArray ours = savePlane(flat.plane);
    findResource(ours, 1036, &found);
    ASSERT_TRUE(found);

    QImage big(300, 120, QImage::Format_RGB888);
    // This colour differs from that of the samples in the same file, so the preview shows which
    // source it came from.
    big.fill(QColor(0x99, 0x33, 0x66));
    QByteArray jpeg;
    {
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(big.save(&out, "JPG", 95));
    }
    QByteArray thumb;
    // The header fields in order: format 1 for JPEG, the two sides, 300 * 3 = 900 bytes per row,
    // the size of the unpacked picture and the size of the JPEG data behind the header.
    for (std::uint32_t v : {1u, 300u, 120u, 900u, 900u * 120u, std::uint32_t(jpeg.size())})
        be32(thumb, v);
    be16(thumb, 24);
    be16(thumb, 1);
    PsdContent withBig;
    withBig.width = 300;
    withBig.height = 120;
    withBig.resources = resource(1036, thumb + jpeg);
    for (const char v : {'\x33', '\x66', '\x99'})
        withBig.rows.push_back(std::vector<QByteArray>(120, QByteArray(300, v)));
    const QByteArray large = buildPsd(withBig);

    struct Case {
        const char* what;
        const QByteArray* bytes;
        QColor preview;
    };
    const Case cases[] = {{"ImageMagick", &theirs, QColor(0x33, 0x66, 0x99)},
                          {"ours", &ours, QColor(0x33, 0x66, 0x99)},
                          {"a large thumbnail", &large, QColor(0x99, 0x33, 0x66)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(*c.bytes);
        PixelPlane plane;
        QImage thumbnail;
        ASSERT_TRUE(format.LoadPlane(&buffer, &plane, nullptr, nullptr, &thumbnail, nullptr))
            << format.m_LastError.toStdString();
        ASSERT_EQ(plane.size(), (ISize{300, 120}));
        // The last red and the first blue sample confirm that the full plane holds the file's own
        // pixels even when the preview comes from the differently coloured thumbnail.
        EXPECT_EQ(samples(plane, 2)[300 * 120 - 1], 0x33);
        EXPECT_EQ(samples(plane, 4)[0], 0x99);
        ASSERT_FALSE(thumbnail.isNull());
        // The embedded thumbnail is 300 pixels wide, so it too has to come out smaller than it is
        // stored.
        EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 256);
        EXPECT_GE(thumbnail.width(), 100);
        // 300 / 120 = 2.5. The tolerance leaves room for sides rounded to whole pixels.
        EXPECT_NEAR(double(thumbnail.width()) / thumbnail.height(), 2.5, 0.1);
        const QColor got = thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
        // JPEG is lossy, so the colours are compared within 4 steps. The two possible sources are
        // 0x33 = 51 or more apart in each part, so they can't be confused.
        EXPECT_NEAR(got.red(), c.preview.red(), 4);
        EXPECT_NEAR(got.green(), c.preview.green(), 4);
        EXPECT_NEAR(got.blue(), c.preview.blue(), 4);
    }
}
