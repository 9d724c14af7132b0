// BMP bit fields and run lengths.

#include "CodecTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BmpCodecs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::bytes;
using CodecTest::MemoryStream;

// Checks BMP pixel decoding from hand-built byte strings: bit-field pixels expanded to four bytes
// in BGRA order, and run-length codes for 8-bit and 4-bit rows, plus the 8-bit run-length writer.
// Input goes through a MemoryStream into a codec, and the tests ask the codec for a row at a time
// and compare the bytes. A run-length decoder carries its place in the picture from one request to
// the next, so rows must be requested in order from the same codec. Row lengths are in bytes
// throughout, so a 4-bit row holds twice as many pixels.
QByteArray le32(std::uint32_t v)
{
    return bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

TEST(BmpBitFields, ExpandsMaskedChannelsToBgra)
{
    // One pixel and its masks, in the order red, green, blue, alpha, while the expected bytes run
    // blue, green, red, alpha. The flag wide selects a 32-bit pixel instead of a 16-bit one.
    struct Case {
        const char* what;
        bool wide;
        std::uint32_t masks[4];
        std::uint32_t value;
        QByteArray bgra;
    };
    // Channels are scaled to the full 8-bit range whatever their width: in 0x8421 with 4-bit
    // masks, alpha 8 becomes 0x88 and red 4 becomes 0x44, and the 10-bit red 0x2AB becomes 0xAA. A
    // zero alpha mask means opaque, 255, whereas a zero colour mask, as for green in the last
    // case, gives 0.
    const Case cases[] = {
        {"555 white", false, {0x7C00, 0x03E0, 0x001F, 0}, 0x7FFF, bytes({255, 255, 255, 255})},
        {"555 low bits", false, {0x7C00, 0x03E0, 0x001F, 0}, 0x0421, bytes({8, 8, 8, 255})},
        {"565 green", false, {0xF800, 0x07E0, 0x001F, 0}, 0x07E0, bytes({0, 255, 0, 255})},
        {"4444 alpha", false, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0x8421, bytes({0x11, 0x22, 0x44, 0x88})},
        {"BGRA copy", true, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x80402010, bytes({0x10, 0x20, 0x40, 0x80})},
        {"10-bit", true, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 0x2AB00000 | (0x3FF << 10) | 0x001, bytes({0x00, 0xFF, 0xAA, 255})},
        {"1-bit", true, {0x80000000, 0, 1, 0}, 0x80000000, bytes({0, 0, 255, 255})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The codecs built without masks take them from the stream, so the four masks come first
        // and the pixel follows directly.
        QByteArray file = le32(c.masks[0]) + le32(c.masks[1]) + le32(c.masks[2]) + le32(c.masks[3]);
        // Little-endian order puts the low half first, so the first two bytes are the complete
        // 16-bit pixel.
        file += c.wide ? le32(c.value) : le32(c.value).left(2);
        MemoryStream in(file, kByteOrderII);
        std::unique_ptr<Codecs::BaseCodec> codec;
        if (c.wide)
            codec = std::make_unique<Codecs::BitFields32>(in.get());
        else
            codec = std::make_unique<Codecs::BitFields16>(in.get());
        QByteArray pixel(4, 0);
        EXPECT_EQ(codec->readBytes(pixel.data(), 4), 4);
        EXPECT_EQ(pixel.toHex(), c.bgra.toHex());
    }
}

TEST(BmpBitFields, GivenMasksAndShortRows)
{
    // With the masks given to the constructor, the stream holds pixels from its first byte: 0x7FFF
    // and 0x0421.
    MemoryStream in(bytes({0xFF, 0x7F, 0x21, 0x04}), kByteOrderII);
    Codecs::BitFields16 codec(in.get(), 0x7C00, 0x03E0, 0x001F, 0);
    QByteArray row(10, 'z'); // two pixels and a remainder left alone
    // Ten bytes hold two whole pixels of four. The call still reports 10, and the last two bytes
    // keep their 'z', so the returned count doesn't prove that each byte was written.
    EXPECT_EQ(codec.readBytes(row.data(), 10), 10);
    EXPECT_EQ(row, bytes({255, 255, 255, 255, 8, 8, 8, 255, 'z', 'z'}));
    // Both pixels have been consumed. Missing input throws here, unlike in the run-length
    // decoders, which return a short count.
    EXPECT_THROW(codec.readBytes(row.data(), 8), FileFormatError);
}

// Rows of the given length decoded one request at a time.
std::vector<QByteArray> decodeRows(Codecs::BaseCodec& codec, int rowLength, int rows)
{
    std::vector<QByteArray> out;
    for (int i = 0; i < rows; ++i) {
        // The filler 'z' occurs in no expected row, so a zero in the result must have been written
        // by the decoder for a skipped pixel.
        QByteArray row(rowLength, 'z');
        EXPECT_EQ(codec.readBytes(row.data(), rowLength), rowLength);
        out.push_back(row);
    }
    return out;
}

// Hands out either decoder through the common base, so that one table or loop can drive both. The
// codec reads from the given stream, which must stay alive as long as the codec is used.
std::unique_ptr<Codecs::BaseCodec> makeRle(BaseReadWrite* stream, bool four)
{
    if (four)
        return std::make_unique<Codecs::RLE4>(stream);
    return std::make_unique<Codecs::RLE8>(stream);
}

TEST(BmpRunLengths, DecodesCodes)
{
    struct Case {
        const char* what;
        bool four;
        QByteArray codes;
        int rowLength;
        std::vector<QByteArray> rows;
    };
    // A pair is a count and a value; a zero count introduces 0 for end of line, 1 for end of
    // bitmap, 2 for a move right and down, or a larger number of literal pixels padded to an even
    // byte count. In the delta case, two pixels are followed by a move of 3 and 1, so the next run
    // starts at column 2 + 3 = 5 of the second row. In "4-bit odd start", pixel 9 is followed by
    // A, B, A, which pack into 9A BA.
    const Case cases[] = {
        {"runs fill a row, the next end of line is ignored", false, bytes({3, 4, 5, 6, 0, 0, 2, 9, 0, 0}), 8,
         {bytes({4, 4, 4, 6, 6, 6, 6, 6}), bytes({9, 9, 0, 0, 0, 0, 0, 0})}},
        {"a run beyond the row is cut", false, bytes({10, 7, 1, 8, 0, 0}), 4, {bytes({7, 7, 7, 7}), bytes({8, 0, 0, 0})}},
        {"delta into the next row", false, bytes({2, 1, 0, 2, 3, 1, 3, 5, 0, 0}), 8,
         {bytes({1, 1, 0, 0, 0, 0, 0, 0}), bytes({0, 0, 0, 0, 0, 5, 5, 5})}},
        {"end of bitmap", false, bytes({1, 3, 0, 1, 9, 9}), 3, {bytes({3, 0, 0}), bytes({0, 0, 0}), bytes({0, 0, 0})}},
        {"absolute run and its filler", false, bytes({0, 3, 'A', 'B', 'C', 0, 1, 'D'}), 4, {bytes({'A', 'B', 'C', 'D'})}},
        {"absolute run beyond the row", false, bytes({0, 5, 1, 2, 3, 4, 5, 0, 1, 6}), 3,
         {bytes({1, 2, 3}), bytes({6, 0, 0})}},
        {"4-bit run alternates nibbles", true, bytes({5, 0x12, 0, 0}), 3, {bytes({0x12, 0x12, 0x10})}},
        {"4-bit absolute run with filler", true, bytes({0, 5, 0x12, 0x34, 0x50, 0, 1, 0x77}), 3,
         {bytes({0x12, 0x34, 0x57})}},
        {"4-bit odd start", true, bytes({1, 0x90, 3, 0xAB, 0, 0}), 2, {bytes({0x9A, 0xBA})}},
        {"4-bit delta", true, bytes({1, 0x10, 0, 2, 1, 1, 2, 0x23, 0, 1}), 2, {bytes({0x10, 0x00}), bytes({0x00, 0x23})}},
        {"an end of line alone is an empty row", false, bytes({3, 4, 0, 0, 0, 0, 2, 9, 0, 0}), 4,
         {bytes({4, 4, 4, 0}), bytes({0, 0, 0, 0}), bytes({9, 9, 0, 0})}},
        {"a first end of line is an empty first row", false, bytes({0, 0, 2, 9, 0, 0}), 4,
         {bytes({0, 0, 0, 0}), bytes({9, 9, 0, 0})}},
        {"after a full row, a second end of line is an empty row", false, bytes({4, 4, 0, 0, 0, 0, 2, 9, 0, 0}), 4,
         {bytes({4, 4, 4, 4}), bytes({0, 0, 0, 0}), bytes({9, 9, 0, 0})}},
        {"a delta to the row's end: the end of line is that row's", false, bytes({2, 1, 0, 2, 2, 0, 0, 0, 1, 5}), 4,
         {bytes({1, 1, 0, 0}), bytes({5, 0, 0, 0})}},
        {"a delta down from a row's start: the end of line is the new row's", false,
         bytes({0, 2, 0, 1, 0, 0, 1, 5}), 4, {bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0}), bytes({5, 0, 0, 0})}},
        {"4-bit end of line alone", true, bytes({2, 0x12, 0, 0, 0, 0, 1, 0x30, 0, 0}), 2,
         {bytes({0x12, 0x00}), bytes({0x00, 0x00}), bytes({0x30, 0x00})}},
        {"4-bit full row, then an empty one", true, bytes({4, 0x12, 0, 0, 0, 0, 1, 0x30, 0, 0}), 2,
         {bytes({0x12, 0x12}), bytes({0x00, 0x00}), bytes({0x30, 0x00})}},
        {"4-bit delta down from a row's start", true, bytes({0, 2, 0, 2, 0, 0, 1, 0x30}), 1,
         {bytes({0}), bytes({0}), bytes({0}), bytes({0x30})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases stop right after a run that leaves the last row unfinished, such as the
        // single 6 in a row of 3. The added end of line completes that row, which would otherwise
        // come back short and fail the length check in decodeRows.
        MemoryStream in(c.codes + bytes({0, 0}), kByteOrderII);
        auto codec = makeRle(in.get(), c.four);
        EXPECT_EQ(decodeRows(*codec, c.rowLength, int(c.rows.size())), c.rows);
    }
}

TEST(BmpRunLengths, DeltaAcrossVeryWideRowsIsNotWrapped)
{
    // 128 rows of 2^24 bytes (or 2^24 pixels of 4 bits) are 2^31 pixels:
    // the skip outlives many requests without reading another code.
    for (bool four : {false, true}) {
        SCOPED_TRACE(four ? "RLE4" : "RLE8");
        // The move is 0 right and 128 down; the run 5, 7 after it must stay unread while the skip
        // lasts.
        MemoryStream in(bytes({0, 2, 0, 128, 5, 7}), kByteOrderII);
        auto codec = makeRle(in.get(), four);
        // Two 4-bit pixels share a byte, so half the bytes give the same 2^24 pixels. Times 128
        // rows that is 2^31, one more than a signed 32-bit integer can hold.
        const int rowLength = four ? 1 << 23 : 1 << 24;
        QByteArray row(rowLength, 'z');
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(codec->readBytes(row.data(), rowLength), rowLength);
            EXPECT_EQ(row.count('\0'), rowLength);
            // The four bytes of the move are consumed by the first request. The second returns
            // zeros from the remaining skip, so the position doesn't change.
            EXPECT_EQ(in->pos(), 4);
        }
    }
}

// Codes that stop, at a code's end or inside one, end the row early with
// the pixels that arrived; the reader decides whether a short row is an
// error (it is, but for the last row).
TEST(BmpRunLengths, CutDataEndsTheRowShort)
{
    struct Case {
        QByteArray input;
        int rle8, rle4;        // bytes returned of a 4-byte row
        QByteArray row8, row4; // the row
    };
    // The same input goes to both decoders, and counts are in bytes, with a half-filled byte
    // counted whole. For 0, 3, 1, 2, 3 the 8-bit decoder gets three literals; the 4-bit one takes
    // the nibbles 0, 1, 0 from two bytes, which gives 01 00 and a count of 2. A move cut before
    // its second number yields no pixels.
    const Case cases[] = {
        {bytes({}), 0, 0, bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0})},
        {bytes({3}), 0, 0, bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0})},
        {bytes({0, 4, 1, 2}), 2, 2, bytes({1, 2, 0, 0}), bytes({0x01, 0x02, 0, 0})},
        {bytes({0, 3, 1, 2, 3}), 3, 2, bytes({1, 2, 3, 0}), bytes({0x01, 0x00, 0, 0})},
        {bytes({0, 5, 0x12, 0x34}), 2, 2, bytes({0x12, 0x34, 0, 0}), bytes({0x12, 0x34, 0, 0})},
        {bytes({0, 2, 1}), 0, 0, bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0})},
        {bytes({2, 9, 0}), 2, 1, bytes({9, 9, 0, 0}), bytes({0x09, 0, 0, 0})},
        // A full row needs no end code after it.
        {bytes({4, 9}), 4, 2, bytes({9, 9, 9, 9}), bytes({0x09, 0x09, 0, 0})},
    };
    for (bool four : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(four ? "RLE4 " : "RLE8 ") + c.input.toHex().toStdString());
            MemoryStream in(c.input, kByteOrderII);
            auto codec = makeRle(in.get(), four);
            QByteArray row(4, 'z');
            EXPECT_EQ(codec->readBytes(row.data(), 4), four ? c.rle4 : c.rle8);
            // Comparison stops at the returned count, so what a short row holds beyond it is left
            // open.
            EXPECT_EQ(row.left(four ? c.rle4 : c.rle8).toHex(), (four ? c.row4 : c.row8).left(four ? c.rle4 : c.rle8).toHex());
        }
}

// Pins the exact codes chosen by the writer, then decodes them again, so a change in how it splits
// a row shows up even if the result would still decode correctly.
TEST(BmpRunLengths, Rle8WriterCodes)
{
    struct Case {
        QByteArray row;
        QByteArray codes;
    };
    // Literal blocks need at least three pixels, because 0, 1 and 2 after a zero are control
    // codes; that is why the lone B and C are written as runs of one. Five literals get a filler
    // byte and four don't. A count must fit in a byte, so 300 equal pixels split into 255 and 45
    // (0x2D). Each row closes with an end of line.
    const Case cases[] = {
        {bytes({'A', 'A', 'A', 'B', 'C', 'D', 'D', 'D', 'D'}), bytes({3, 'A', 1, 'B', 1, 'C', 4, 'D', 0, 0})},
        {bytes({'A', 'B', 'C', 'D', 'E', 'F'}), bytes({0, 5, 'A', 'B', 'C', 'D', 'E', 0, 1, 'F', 0, 0})},
        {bytes({'A', 'B'}), bytes({1, 'A', 1, 'B', 0, 0})},
        {bytes({'A'}), bytes({1, 'A', 0, 0})},
        {QByteArray(300, 'v'), bytes({0xFF, 'v', 0x2D, 'v', 0, 0})},
        {QByteArray(200, char(0xC8)), bytes({0xC8, 0xC8, 0, 0})},
        {bytes({'A', 'B', 'C', 'D', 'E', 'E', 'E', 'E'}), bytes({0, 4, 'A', 'B', 'C', 'D', 4, 'E', 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.left(12).toHex().toStdString());
        MemoryStream out(QByteArray(), kByteOrderII);
        Codecs::RLE8 writer(out.get());
        // The return value is the number of code bytes produced, not pixels consumed: the first
        // row takes 9 pixels and returns 10.
        EXPECT_EQ(writer.writeBytes(c.row.constData(), c.row.size()), c.codes.size());
        EXPECT_EQ(out.data.toHex(), c.codes.toHex());
        // A fresh stream over the written bytes starts the reader at the first code.
        MemoryStream in(out.data, kByteOrderII);
        Codecs::RLE8 reader(in.get());
        QByteArray back(c.row.size(), 0);
        reader.readBytes(back.data(), back.size());
        EXPECT_EQ(back, c.row);
    }
}

} // namespace
