// TGA run-length packets.

#include "CodecTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/TgaRleCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::bytes;
using CodecTest::MemoryStream;

// Checks the TGA run-length codec for exact bytes and for its behaviour at the edges. Pixels go
// through a writer into a memory stream, the coded bytes are compared, and a second codec reads
// them back. Later tests feed packets made by hand. A codec keeps a half-used packet between
// calls, so the order of reads, seeks and resets matters.
TEST(TgaRunLengths, EncodesPacketsOfThePixelSize)
{
    QByteArray distinct4;
    for (int i = 0; i < 200; ++i)
        distinct4.append(char(i)).append(char(1)).append(char(2)).append(char(3));
    // The writer gives the last pixel a packet of its own: 199 pixels go out as 128 (0x7F) and 71
    // (0x46), then pixel 200 under 0x00.
    QByteArray expected200 = bytes({0x7F}) + distinct4.left(128 * 4) + bytes({0x46}) + distinct4.mid(128 * 4, 71 * 4) +
                             bytes({0x00}) + distinct4.right(4);
    QByteArray equal2;
    for (int i = 0; i < 130; ++i)
        equal2.append(char(0x12)).append(char(0x34));
    struct Case {
        const char* what;
        int bits;
        QByteArray pixels;
        QByteArray coded;
    };
    // A header's high bit marks a run and its low seven bits hold the count less one, so 0x82 is
    // three equal pixels. A packet ends at 128 pixels: 130 equal ones become 0xFF (128) and 0x81
    // (2).
    const Case cases[] = {
        {"A A A B C", 8, bytes({'A', 'A', 'A', 'B', 'C'}), bytes({0x82, 'A', 0x00, 'B', 0x00, 'C'})},
        {"A B C", 8, bytes({'A', 'B', 'C'}), bytes({0x01, 'A', 'B', 0x00, 'C'})},
        {"130 equal", 16, equal2, bytes({0xFF, 0x12, 0x34, 0x81, 0x12, 0x34})},
        {"200 distinct", 32, distinct4, expected200},
        {"pairs", 24, bytes({1, 2, 3, 1, 2, 3, 4, 5, 6}), bytes({0x81, 1, 2, 3, 0x00, 4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream out;
        Codecs::TgaRleCodec writer(out.get(), c.bits);
        // The writer returns coded bytes, the reader below decoded ones.
        EXPECT_EQ(writer.writeBytes(c.pixels.constData(), c.pixels.size()), c.coded.size());
        EXPECT_EQ(out.data.toHex(), c.coded.toHex());
        MemoryStream in(out.data);
        Codecs::TgaRleCodec reader(in.get(), c.bits);
        QByteArray back(c.pixels.size(), 0);
        EXPECT_EQ(reader.readBytes(back.data(), back.size()), back.size());
        EXPECT_EQ(back, c.pixels);
    }
}

TEST(TgaRunLengths, PacketsCarryIntoTheNextRequest)
{
    // A run of two and a raw packet of two, read one pixel at a time.
    MemoryStream in(bytes({0x81, 7, 0x01, 8, 9, 0x00, 5}));
    Codecs::TgaRleCodec reader(in.get(), 8);
    QByteArray one(1, 0);
    QByteArray got;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reader.readBytes(one.data(), 1), 1);
        got += one;
    }
    EXPECT_EQ(got, bytes({7, 7, 8, 9, 5}));
    EXPECT_EQ(in->pos(), 7);

    // Header 0x80 is a run of one pixel, not a raw packet.
    MemoryStream single(bytes({0x80, 7, 0x00, 5}));
    Codecs::TgaRleCodec runOfOne(single.get(), 8);
    QByteArray two(2, 0);
    EXPECT_EQ(runOfOne.readBytes(two.data(), 2), 2);
    EXPECT_EQ(two, bytes({7, 5}));

    // Reset drops what is left of a packet.
    MemoryStream again(bytes({0x82, 1, 2, 0x00, 3, 4}));
    // 0x82 opens a run of three two-byte pixels and the first read takes one. Without the reset
    // the next read would give 1, 2 again.
    Codecs::TgaRleCodec wide(again.get(), 16);
    QByteArray pixel(2, 0);
    wide.readBytes(pixel.data(), 2);
    wide.reset();
    wide.readBytes(pixel.data(), 2);
    EXPECT_EQ(pixel, bytes({3, 4}));
}

TEST(TgaRunLengths, SixteenBitItemsTakeTheStreamOrder)
{
    const std::uint16_t values[] = {0x0102, 0x0102, 0x0304};
    MemoryStream out(QByteArray(), kByteOrderMM);
    Codecs::TgaRleCodec writer(out.get(), 16);
    writer.writeArray(values, 3);
    EXPECT_EQ(out.data.toHex(), bytes({0x81, 1, 2, 0x00, 3, 4}).toHex());

    MemoryStream in(out.data, kByteOrderMM);
    Codecs::TgaRleCodec reader(in.get(), 16);
    std::int16_t items[3] = {};
    EXPECT_EQ(reader.readArray(items, 3), 3);
    EXPECT_EQ(std::uint16_t(items[2]), 0x0304);
    // The three items used up both packets, so the same reader can start over at the first header
    // without a reset.
    in->seek(0);
    QByteArray raw(6, 0);
    reader.readBytes(raw.data(), 6); // file order kept
    EXPECT_EQ(raw, bytes({1, 2, 1, 2, 3, 4}));
}

TEST(TgaRunLengths, UnsupportedPixelSizeTouchesNothing)
{
    MemoryStream io(bytes({0x82, 1, 2, 3, 4, 5}));
    Codecs::TgaRleCodec codec(io.get(), 40);
    QByteArray row(10, 'z');
    EXPECT_EQ(codec.readBytes(row.data(), 10), 0);
    EXPECT_EQ(row, QByteArray(10, 'z'));
    EXPECT_EQ(codec.writeBytes(row.constData(), 10), 0);
    EXPECT_EQ(io->pos(), 0);
    EXPECT_EQ(io.data.size(), 6);
}

TEST(TgaRunLengths, CutDataGivesZerosOrAReadError)
{
    // A pixel cut short holds zeros; a missing header is the stream's error.
    MemoryStream cut(bytes({0x01, 1, 2, 3, 4}));
    Codecs::TgaRleCodec reader(cut.get(), 24);
    // The 'z' fill proves that the codec writes the zeros: the header promises six bytes, four
    // arrive, and the call still reports six.
    QByteArray row(6, 'z');
    EXPECT_EQ(reader.readBytes(row.data(), 6), 6);
    EXPECT_EQ(row, bytes({1, 2, 3, 4, 0, 0}));
    MemoryStream cutRun(bytes({0x81, 5}));
    Codecs::TgaRleCodec runReader(cutRun.get(), 24);
    EXPECT_EQ(runReader.readBytes(row.data(), 6), 6);
    EXPECT_EQ(row, bytes({5, 0, 0, 5, 0, 0}));
    QByteArray huge(1 << 20, 0);
    try {
        // Both promised pixels are already delivered, so this read has to start with a header and
        // finds none.
        reader.readBytes(huge.data(), huge.size());
        ADD_FAILURE() << "no error at the end of the data";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QLatin1String("Read error!"));
    }
}

} // namespace
