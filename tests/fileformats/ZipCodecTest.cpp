// Deflate for PSD channels, with and without prediction. zlib's output
// depends on its version: only inflated bytes are compared.

#include "CodecTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/ZipCodec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::bytes;
using CodecTest::MemoryStream;

// Checks the deflate codecs by round trips, by inflating their output with zlib itself, and by
// feeding them empty, cut and damaged streams. A writer may hold data back until finish or its
// destructor completes the stream, so the output is inspected only after one of them. A reader has
// to repeat the writer's calls in the same order and with the same row lengths, because prediction
// starts afresh with each call.
std::unique_ptr<Codecs::ZipCodec> makeZip(BaseReadWrite* stream, bool predict)
{
    // The result is deleted through a ZipCodec pointer, so that class needs a virtual destructor.
    if (predict)
        return std::make_unique<Codecs::ZipPredCodec>(stream);
    return std::make_unique<Codecs::ZipCodec>(stream);
}

QByteArray inflatedZip(const QByteArray& compressed)
{
    QByteArray out(1 << 16, 0);
    // The size is the room available on entry and the inflated length on return. Plain data above
    // 64 KiB would not fit and fails the check, as does a stream without its end.
    uLongf size = uLongf(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size())),
              Z_OK);
    out.resize(int(size));
    return out;
}

TEST(PsdDeflate, RowsRoundTripOnABigEndianStream)
{
    std::vector<std::uint8_t> row8(3000);
    std::vector<std::uint16_t> row16(1500);
    std::vector<float> rowF(700);
    for (size_t i = 0; i < row8.size(); ++i)
        row8[i] = std::uint8_t((i * 37) >> 4);
    for (size_t i = 0; i < row16.size(); ++i)
        row16[i] = std::uint16_t(i * 977);
    for (size_t i = 0; i < rowF.size(); ++i)
        rowF[i] = float(i) * 0.37f - 50.0f;
    for (bool predict : {false, true}) {
        SCOPED_TRACE(predict ? "with prediction" : "without");
        MemoryStream out;
        auto writer = makeZip(out.get(), predict);
        // Each call returns the compressed bytes it put out, possibly none while deflate still
        // gathers input. Only the sum including finish has to match the stream.
        int written = writer->writeBytes(row8.data(), int(row8.size()));
        written += writer->writeArray(row16.data(), int(row16.size()));
        written += writer->writeArray(rowF.data(), int(rowF.size()));
        written += writer->finish();
        EXPECT_EQ(written, out.data.size());

        MemoryStream in(out.data);
        auto reader = makeZip(in.get(), predict);
        std::vector<std::uint8_t> back8(row8.size());
        std::vector<std::int16_t> back16(row16.size());
        std::vector<std::uint32_t> backF(rowF.size());
        EXPECT_EQ(reader->readBytes(back8.data(), int(back8.size())), int(row8.size()));
        EXPECT_EQ(reader->readArray(back16.data(), int(back16.size())), int(row16.size()));
        EXPECT_EQ(reader->readArray(backF.data(), int(backF.size())), int(rowF.size()));
        EXPECT_EQ(back8, row8);
        // The items are read into other types than they were written from, so the bits are
        // compared, which also rules out rounding of the floats.
        EXPECT_EQ(std::memcmp(back16.data(), row16.data(), row16.size() * 2), 0);
        EXPECT_EQ(std::memcmp(backF.data(), rowF.data(), rowF.size() * 4), 0);
    }
}

TEST(PsdDeflate, PredictionCodesDeltas)
{
    MemoryStream out;
    const std::uint16_t shortsWritten[] = {0x0100, 0x0101, 0x00FF};
    {
        Codecs::ZipPredCodec writer(out.get());
        writer.writeBytes(bytes({10, 12, 12, 9}).constData(), 4);
        writer.writeArray(shortsWritten, 3);
        const float f[] = {1.0f, 2.0f}; // 3F 80 00 00, 40 00 00 00
        writer.writeArray(f, 2);
        writer.finish();
    }
    // Bytes: 12 - 10 = 2, 12 - 12 = 0, 9 - 12 = 253 modulo 256. Shorts are subtracted whole:
    // 0x00FF - 0x0101 = 0xFFFE, high byte first. Floats are first split by byte position, the high
    // bytes leading: 3F 40 80 00 and four zeros. Byte deltas over that row give 3F 01 40 80 and
    // zeros.
    EXPECT_EQ(inflatedZip(out.data).toHex(),
              bytes({10, 2, 0, 253, 0x01, 0x00, 0x00, 0x01, 0xFF, 0xFE, 0x3F, 0x01, 0x40, 0x80, 0, 0, 0, 0})
                  .toHex());
    MemoryStream in(out.data);
    Codecs::ZipPredCodec reader(in.get());
    QByteArray row(4, 0);
    EXPECT_EQ(reader.readBytes(row.data(), 4), 4);
    EXPECT_EQ(row, bytes({10, 12, 12, 9}));
    std::int16_t back[3] = {};
    EXPECT_EQ(reader.readArray(back, 3), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::uint16_t(back[i]), shortsWritten[i]) << i;
    std::uint32_t floats[2] = {};
    EXPECT_EQ(reader.readArray(floats, 2), 2);
    EXPECT_EQ(floats[0], 0x3F800000u);
    EXPECT_EQ(floats[1], 0x40000000u);
}

TEST(PsdDeflate, StopsRightBehindItsStream)
{
    MemoryStream out;
    Codecs::ZipCodec writer(out.get());
    const QByteArray plain = QByteArray("channel data ").repeated(500);
    writer.writeBytes(plain.constData(), plain.size());
    writer.finish();
    const int compressed = out.data.size();
    // The 'n' bytes stand for whatever follows the channel in a file. Input the reader took beyond
    // the end of its stream must be given back, or the next part would be read from the wrong
    // place.
    MemoryStream in(out.data + QByteArray(5000, 'n'));
    Codecs::ZipCodec reader(in.get());
    QByteArray back(plain.size() + 100, 0);
    // The request is 100 bytes too long; at a proper end of stream the count is what was inflated,
    // 6500.
    EXPECT_EQ(reader.readBytes(back.data(), back.size()), plain.size());
    EXPECT_EQ(in->pos(), compressed);
    EXPECT_EQ(reader.readBytes(back.data(), 10), 0); // until finish
    reader.finish();
    EXPECT_EQ(in->pos(), compressed);
}

TEST(PsdDeflate, TheDestructorCompletesAPendingStream)
{
    MemoryStream out;
    {
        // No finish here: leaving the scope has to write the rest, so the stream must outlive the
        // codec.
        Codecs::ZipCodec writer(out.get());
        writer.writeBytes("unfinished", 10);
    }
    EXPECT_EQ(inflatedZip(out.data), QByteArray("unfinished"));
}

TEST(PsdDeflate, EmptyCutAndCorruptData)
{
    MemoryStream out;
    {
        Codecs::ZipCodec writer(out.get());
        QByteArray noise(20000, 0);
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) >> 5);
        writer.writeBytes(noise.constData(), noise.size());
    }
    for (bool predict : {false, true}) {
        MemoryStream empty;
        QByteArray row(100, 0);
        EXPECT_EQ(makeZip(empty.get(), predict)->readBytes(row.data(), 100), 0);

        MemoryStream cut(out.data.left(out.data.size() / 2));
        QByteArray all(20000, 0);
        // Half a stream could yield some bytes, but input that runs out before the row is full
        // counts as 0, without an exception.
        EXPECT_EQ(makeZip(cut.get(), predict)->readBytes(all.data(), all.size()), 0);

        QByteArray damaged = out.data;
        // The first two bytes, read as one big-endian number, must be a multiple of 31. Changing
        // the lowest bit moves it by one, for example 0x789C = 31 x 996 to 0x789D.
        damaged[1] = char(damaged[1] ^ 0x01); // header check fails
        MemoryStream bad(damaged);
        auto reader = makeZip(bad.get(), predict);
        try {
            reader->readBytes(all.data(), all.size());
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QLatin1String("incorrect header check"));
        }
    }
}

} // namespace
