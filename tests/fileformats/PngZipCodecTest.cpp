// PNG row filtering and the image data's zlib stream.

#include "CodecTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/PngZipCodec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::bytes;
using CodecTest::MemoryStream;

// Checks the PNG codec from both ends: rows written through it are inflated by plain zlib and
// compared with filtered bytes worked out by hand, and streams are read back through it. The
// filter choice is also tested directly, with rows built so that one filter type clearly wins or
// ties in a known way. The reading tests cover zlib and raw deflate data, reads split over several
// calls, and cut, corrupt and empty input.
std::vector<std::uint8_t> pngBytes(std::initializer_list<int> values)
{
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

TEST(PngRowFilter, PicksTheTypeOfLowestEntropy)
{
    std::vector<std::uint8_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[size_t(i)] = std::uint8_t(i);
    const std::vector<std::uint8_t> small = pngBytes({3, 9, 1, 4});
    // Rows that favour Average and Paeth over the others.
    const std::vector<std::uint8_t> avgAbove = pngBytes({10, 20, 30, 40, 50, 60});
    std::vector<std::uint8_t> avgRow(6);
    for (int i = 0; i < 6; ++i)
        avgRow[size_t(i)] = std::uint8_t(((i ? avgRow[size_t(i - 1)] : 0) + avgAbove[size_t(i)]) / 2 + 7);
    // The predictor as the PNG standard states it: the nearest of left,
    // above and upper left to left + above - upper left.
    auto predicted = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        // Ties go to left first, then above, then upper left; a different order would predict
        // other bytes.
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    const std::vector<std::uint8_t> paethAbove = pngBytes({150, 170, 170, 150, 120, 200});
    std::vector<std::uint8_t> paethRow(6);
    for (int i = 0; i < 6; ++i)
        paethRow[size_t(i)] = std::uint8_t(predicted(i ? paethRow[size_t(i - 1)] : 0, paethAbove[size_t(i)],
                                                     i ? paethAbove[size_t(i - 1)] : 0) + 7);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> previous;
        std::vector<std::uint8_t> row;
        int unit;
        int type;
    };
    // Each entry ends with the pixel size in bytes and the expected filter type. For the repeated
    // row both Up and Paeth leave only zeros, so it settles the tie: type 2 must win over type 4.
    const Case cases[] = {
        {"ramp, first row", {}, ramp, 1, 1},
        {"one value, first row", {}, std::vector<std::uint8_t>(50, 77), 1, 0},
        {"a row again: Up beats Paeth at equal entropy", small, small, 1, 2},
        {"average of left and above", avgAbove, avgRow, 1, 3},
        {"nearest of left, above and upper left", paethAbove, paethRow, 1, 4},
        {"two-byte pixels", {}, pngBytes({1, 0, 2, 0, 3, 0, 4, 0, 5, 0}), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One buffer for each filter type; the chosen one holds the type byte and then the
        // filtered row, one byte more than the row.
        std::vector<std::uint8_t> filtered[5];
        ASSERT_EQ(Codecs::PngZipCodec::chooseFilter(c.row.data(), int(c.row.size()), c.unit, c.previous, filtered),
                  c.type);
        EXPECT_EQ(filtered[c.type][0], c.type);
        if (c.type >= 3) // the rows were built to filter to sevens
            EXPECT_EQ(std::vector<std::uint8_t>(filtered[c.type].begin() + 1,
                                                filtered[c.type].begin() + 1 + std::ptrdiff_t(c.row.size())),
                      std::vector<std::uint8_t>(c.row.size(), 7));
    }
}

// Inflates a whole zlib stream (or raw deflate) with zlib itself.
QByteArray inflated(const QByteArray& compressed, bool raw = false)
{
    z_stream z{};
    (raw ? inflateInit2(&z, -15) : inflateInit(&z));
    // A single inflate() call with Z_FINISH needs room for the whole output. The largest stream
    // here gives 60020 bytes, well within this 1 MiB.
    QByteArray out(1 << 20, 0);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = uInt(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // Z_STREAM_END also proves that the stream was properly ended, checksum included when it has a
    // zlib wrapper.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(int(z.total_out));
    inflateEnd(&z);
    return out;
}

TEST(PngRowFilter, RowsOfAnImageFormOneStream)
{
    MemoryStream out;
    int written = 0;
    {
        Codecs::PngZipCodec codec(out.get(), 1, false, 6);
        codec.reset();
        const QByteArray rows[] = {bytes({3, 9, 1, 4}), bytes({3, 9, 1, 4}), bytes({5, 5, 5, 5})};
        for (const QByteArray& row : rows)
            written += codec.writeBytes(row.constData(), row.size());
        // The writes and finish() each return the bytes they put out, and only their sum must
        // equal the stream's size, since zlib may hold data back until the end.
        written += codec.finish();
    }
    EXPECT_EQ(written, out.data.size());
    // Row 1: Sub; row 2: Up; row 3: None.
    EXPECT_EQ(inflated(out.data).toHex(), bytes({1, 3, 6, 248, 3, 2, 0, 0, 0, 0, 0, 5, 5, 5, 5}).toHex());

    // Reading inflates only, the type bytes stay.
    MemoryStream in(out.data + bytes({0xAB}));
    Codecs::PngZipCodec reader(in.get(), 1, false, -1);
    QByteArray back(15, 0);
    EXPECT_EQ(reader.readBytes(back.data(), 5), 5);
    EXPECT_EQ(reader.readBytes(back.data() + 5, 10), 10);
    EXPECT_EQ(back, inflated(out.data));
}

TEST(PngRowFilter, SixteenBitRowsCompareTwoBytesToTheLeft)
{
    MemoryStream out;
    Codecs::PngZipCodec codec(out.get(), 1, false, -1);
    const std::uint16_t row[] = {0x0100, 0x0200, 0x0300, 0x0400, 0x0500};
    codec.writeArray(row, 5);
    codec.finish();
    // The samples are stored high byte first, and each byte has the one two places before it
    // subtracted: 01 00 02 00 gives 01 00 01 00. The codec was built with a pixel size of 1, so
    // the wider step comes from the 16-bit elements.
    EXPECT_EQ(inflated(out.data).toHex(), bytes({1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}).toHex());
}

TEST(PngRowFilter, ReadsRawDeflateWhenAsked)
{
    const QByteArray plain = QByteArray("0123456789").repeated(100);
    z_stream z{};
    // Negative window bits make zlib write raw deflate, with neither header nor checksum, which
    // the reader below is told to expect by its third argument.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray raw(4096, 0);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = uInt(raw.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    raw.resize(int(z.total_out));
    deflateEnd(&z);
    MemoryStream in(raw);
    Codecs::PngZipCodec reader(in.get(), 1, true, -1);
    QByteArray back(plain.size(), 0);
    EXPECT_EQ(reader.readBytes(back.data(), back.size()), plain.size());
    EXPECT_EQ(back, plain);
}

TEST(PngRowFilter, DamagedDataGivesAShortCountOrZlibsMessage)
{
    MemoryStream out;
    {
        Codecs::PngZipCodec codec(out.get(), 3, false, 9);
        QByteArray row(3000, 0);
        for (int i = 0; i < row.size(); ++i)
            row[i] = char((i * i) >> 3);
        for (int r = 0; r < 20; ++r)
            codec.writeBytes(row.constData(), row.size());
    } // the destructor ends the stream
    // Each of the 20 rows takes 3000 bytes and its type byte. This also shows that the codec's
    // destructor finished the stream, as finish() was never called.
    ASSERT_EQ(inflated(out.data).size(), 20 * 3001);
    {
        MemoryStream in(out.data.left(out.data.size() / 2));
        Codecs::PngZipCodec reader(in.get(), 3, false, -1);
        QByteArray all(20 * 3001, 0);
        // A stream that ends too early gives a count of 0 for the whole request, not the number of
        // bytes inflated so far, and throws nothing.
        EXPECT_EQ(reader.readBytes(all.data(), all.size()), 0);
    }
    {
        QByteArray corrupt = out.data;
        // The low four bits of the first zlib byte must be 8, for deflate; here they are 2, so
        // inflating fails at once.
        corrupt[0] = 0x12; // not a zlib header
        MemoryStream in(corrupt);
        Codecs::PngZipCodec reader(in.get(), 3, false, -1);
        QByteArray row(3001, 0);
        try {
            reader.readBytes(row.data(), row.size());
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    MemoryStream empty;
    Codecs::PngZipCodec reader(empty.get(), 3, false, -1);
    QByteArray row(10, 0);
    // No input at all counts as a short read, not as an error: the result is 0 and no exception.
    EXPECT_EQ(reader.readBytes(row.data(), 10), 0);
}

} // namespace
