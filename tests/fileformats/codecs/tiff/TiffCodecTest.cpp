// The uncompressed codec and the geometry every TIFF codec shares.

#include "fileformats/codecs/tiff/TiffTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Codecs::TiffCodec;
using TiffTest::MemoryTiff;

// Row sizes round up to whole bytes: 9 one-bit pixels need 2 bytes, and 3 four-bit pixels are 12
// bits, also 2. With planar configuration 2 the sample count drops out, so 100 pixels of 3 samples
// give 100 bytes instead of 300. The last case is the largest row that still fits a signed 32-bit
// count.
TEST(TiffCodec, RowBytesFromGeometry)
{
    struct Case {
        std::uint32_t width, samples, bits, planar;
        std::uint32_t rowBytes;
    };
    const Case cases[] = {
        {9, 1, 1, 1, 2},          // 1-bit, 9 pixels
        {100, 3, 8, 2, 100},      // planar: one sample per row
        {100, 3, 8, 1, 300},
        {5, 3, 16, 1, 30},
        {3, 1, 4, 1, 2},
        {7, 2, 12, 1, 21},
        {0x7FFFFFFF, 1, 8, 1, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        MemoryTiff t;
        t->imageWidth = c.width;
        t->samplesPerPixel = c.samples;
        t->bitsPerSample = c.bits;
        t->planarConfiguration = c.planar;
        TiffCodec codec(t.tiff.get());
        EXPECT_EQ(codec.rowBytes(), c.rowBytes) << c.width << " x " << c.samples << " x " << c.bits;
    }
}

TEST(TiffCodec, GeometryOfStripsAndTiles)
{
    MemoryTiff t;
    t->imageWidth = 300;
    t->rowsPerStrip = 7;
    t->samplesPerPixel = 4;
    t->bitsPerSample = 8;
    EXPECT_EQ(TiffCodec(t.tiff.get()).rows(), 7u);
    EXPECT_EQ(TiffCodec(t.tiff.get()).width(), 300u);
    // Once tiled is set, the tile size replaces both imageWidth and rowsPerStrip, which keep their
    // old values here. A row is then 64 pixels * 4 samples * 1 byte = 256 bytes.
    t->tiled = true;
    t->tileWidth = 64;
    t->tileLength = 32;
    TiffCodec tiled(t.tiff.get());
    EXPECT_EQ(tiled.rows(), 32u);
    EXPECT_EQ(tiled.width(), 64u);
    EXPECT_EQ(tiled.rowBytes(), 256u);
}

// 32-bit products wrapped for wide rows and left buffers too small.
TEST(TiffCodec, RowsBeyondTwoGigabytesAreDamaged)
{
    struct Case {
        std::uint32_t width, samples, bits;
    };
    // The first and last cases both need exactly 2^31 bytes, one more than a signed 32-bit count
    // holds. Their bit counts are 2^34, which would be 0 in 32-bit arithmetic.
    const Case cases[] = {
        {0x80000000u, 1, 8},   // exactly 2^31 bytes
        {0xFFFFFFFFu, 4, 16},  // wraps to a small 32-bit product
        {0x20000000u, 255, 64},
        {0x40000000u, 2, 8},
    };
    for (const Case& c : cases) {
        MemoryTiff t;
        t->imageWidth = c.width;
        t->samplesPerPixel = c.samples;
        t->bitsPerSample = c.bits;
        try {
            // The constructor itself must throw, so no codec exists with a row size it cannot
            // represent.
            TiffCodec codec(t.tiff.get());
            ADD_FAILURE() << "accepted " << c.width << " x " << c.samples << " x " << c.bits;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Damaged file!"));
        }
    }
    // The limit lies between these two: 0x10000 * 0x7FFF is 0x7FFF0000 and passes, while one more
    // row unit of 0x10000 reaches 2^31 and throws. The third product would overflow even a signed
    // 64-bit integer.
    EXPECT_EQ(TiffCodec::checkedBandBytes(0x10000, 0x7FFF), 0x7FFF0000);
    EXPECT_THROW(TiffCodec::checkedBandBytes(0x10000, 0x8000), FileFormatError);
    EXPECT_THROW(TiffCodec::checkedBandBytes(0xFFFFFFFFull, 0xFFFFFFFFull), FileFormatError);
}

// With fill order 2 a read mirrors the bits of each byte: 0x35 is 00110101 and arrives as
// 10101100, 0xAC. A write stores the bytes as given, so a caller that wants them mirrored has to
// do it before writeBytes.
TEST(TiffCodec, FillOrderReversesReadsOnly)
{
    MemoryTiff t(QByteArray("\x01\x80\xF0\x35", 4));
    t->imageWidth = 32;
    t->fillOrder = 2;
    TiffCodec codec(t.tiff.get());
    EXPECT_TRUE(codec.reverseBits());
    std::uint8_t got[4] = {};
    EXPECT_EQ(codec.readBytes(got, 4), 4);
    EXPECT_EQ(got[0], 0x80);
    EXPECT_EQ(got[1], 0x01);
    EXPECT_EQ(got[2], 0x0F);
    EXPECT_EQ(got[3], 0xAC);

    MemoryTiff w;
    w->fillOrder = 2;
    TiffCodec writer(w.tiff.get());
    const std::uint8_t row[] = {0x01, 0x80, 0xF0, 0x35};
    EXPECT_EQ(writer.writeBytes(row, 4), 4);
    EXPECT_EQ(w.data, QByteArray("\x01\x80\xF0\x35", 4));

    // Mirroring twice must restore each of the 256 values, which also means that no two bytes
    // share a table entry.
    const std::uint8_t* table = TiffCodec::reversedBitsTable();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[table[i]], i);
}

TEST(TiffCodec, TypedReadsFollowTheByteOrder)
{
    const QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07", 7);
    for (std::uint16_t order : {kByteOrderII, kByteOrderMM}) {
        MemoryTiff t(bytes, order);
        TiffCodec codec(t.tiff.get());
        std::int32_t item[2] = {};
        // readArray counts whole items, not bytes; the 3 bytes left over do not make a second
        // item.
        EXPECT_EQ(codec.readArray(item, 2), 1); // 7 bytes: one whole item
        EXPECT_EQ(std::uint32_t(item[0]), order == kByteOrderII ? 0x04030201u : 0x01020304u);
    }
    MemoryTiff t(bytes, kByteOrderMM);
    TiffCodec codec(t.tiff.get());
    // Three-byte items are swapped as units too: big-endian 01 02 03 ends up with its lowest byte,
    // 3, in b[0]. Seven bytes hold two such items, with one byte left over.
    I24 three[2];
    EXPECT_EQ(codec.readArray(three, 2), 2);
    EXPECT_EQ(three[0].b[0], 3);
    EXPECT_EQ(three[0].b[2], 1);
}

TEST(TiffCodec, TypedWritesFollowTheByteOrder)
{
    const std::uint16_t items[] = {0x0102, 0x0304};
    MemoryTiff mm({}, kByteOrderMM);
    TiffCodec big(mm.tiff.get());
    // Unlike readArray, writeArray returns bytes: two 16-bit items give 4. The swap is per item,
    // so the items keep their sequence in either byte order.
    EXPECT_EQ(big.writeArray(items, 2), 4);
    EXPECT_EQ(mm.data, QByteArray("\x01\x02\x03\x04", 4));
    MemoryTiff ii;
    TiffCodec little(ii.tiff.get());
    EXPECT_EQ(little.writeArray(items, 2), 4);
    EXPECT_EQ(ii.data, QByteArray("\x02\x01\x04\x03", 4));
}

// The base class has no per-strip state to set up or flush, so finish reports 0 bytes and the
// output stays empty.
TEST(TiffCodec, BaseStripOperationsChangeNothing)
{
    MemoryTiff t;
    TiffCodec codec(t.tiff.get());
    codec.beginStrip(5);
    codec.beginTile(16, 16);
    EXPECT_EQ(codec.finish(), 0);
    EXPECT_TRUE(t.data.isEmpty());
}

TEST(TiffCodec, FactoryInstallsTheCodecOfTheDirectory)
{
    MemoryTiff t;
    t->imageWidth = 4;
    t->compression = 1;
    t->createCodec();
    EXPECT_NE(dynamic_cast<TiffCodec*>(t->getCodec().get()), nullptr);
    // An unknown compression keeps the codec installed before.
    auto before = t->getCodec();
    // createCodec leaves the installed codec in place for a compression it does not know, so the
    // same pointer must come back.
    t->compression = 99;
    t->createCodec();
    EXPECT_EQ(t->getCodec(), before);
    // Writing differs from reading here: an unknown compression falls back to 1, and the directory
    // is changed to say so.
    t->createWriteCodec(12345);
    EXPECT_EQ(t->compression, 1u);
}

} // namespace
