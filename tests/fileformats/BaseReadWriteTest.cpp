// The typed stream in both byte orders and the raw codec's forwarding.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;

// Exercises a stream over an in-memory QBuffer: typed reads and writes in both byte orders,
// positioned reads that leave the stream where it was, and a codec that passes array reads
// through. Each test builds its bytes by hand, wraps them in a buffer opened before the stream
// uses it, and checks returned values together with the position left behind. Return values differ
// in unit: array reads count items, while writes count bytes. The last tests cover a stream copied
// from a parent and a stream served from a block of memory.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

TEST(BaseReadWrite, ByteOrders)
{
    // Expected results for one order code. Read at 0, bytes 12 34 give 0x1234 under kByteOrderMM
    // and 0x3412 under kByteOrderII; the last case pins that a code which is neither reads like
    // kByteOrderII. U24 keeps its low byte first, so the file bytes 01 02 03 come out reversed for
    // kByteOrderMM and unchanged otherwise.
    struct Case {
        std::uint16_t code;
        std::uint16_t u16;
        std::uint32_t u32;
        std::uint8_t u24[3];
    };
    // The bytes 12 34 56 78 and the 24-bit item 01 02 03.
    const Case cases[] = {
        {kByteOrderMM, 0x1234, 0x12345678, {3, 2, 1}},
        {kByteOrderII, 0x3412, 0x78563412, {1, 2, 3}},
        {0x1111, 0x3412, 0x78563412, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QByteArray data = bytesOf({0x12, 0x34, 0x56, 0x78, 1, 2, 3});
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, c.code);
        EXPECT_EQ(stream.readU16(), c.u16);
        stream.seek(0);
        EXPECT_EQ(stream.readU32(), c.u32);
        // The 32-bit read has left the position at 4, which is where the three bytes of this item
        // begin.
        U24 item{};
        EXPECT_EQ(stream.readArray(&item, 1), 1);
        EXPECT_EQ(std::memcmp(item.b, c.u24, 3), 0);
    }
}

TEST(BaseReadWrite, FailedAtReadsKeepThePosition)
{
    QByteArray data = bytesOf({1, 2, 3, 4, 5, 6});
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, kByteOrderII);
    stream.seek(2);
    struct Case {
        qint64 offset;
        const char* error;
    };
    // The buffer holds six bytes. Offset 4 can be reached but has two of the four bytes needed, so
    // the read fails; -1 and 100 lie outside the data and already fail at the seek.
    for (const Case& c : {Case{4, "Read error!"}, Case{-1, "Seek error!"}, Case{100, "Seek error!"}}) {
        qint64 offset = c.offset;
        try {
            stream.readU32At(offset);
            ADD_FAILURE() << "no exception at " << c.offset;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.error));
        }
        // The offset is passed by reference and moves on success, so after a throw it must still
        // hold the value given, and the stream must be back at 2.
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(stream.pos(), 2);
    }
    // On success the offset advances by the size read while the stream stays put: bytes 02 03 at
    // offset 1 make 0x0302 low byte first, and the offset becomes 1 + 2 = 3.
    qint64 offset = 1;
    EXPECT_EQ(stream.readU16At(offset), 0x0302);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(stream.pos(), 2);
}

TEST(BaseReadWrite, ReadUnitsAndShortArrays)
{
    QByteArray data(40, '\x01');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, kByteOrderMM);
    std::uint16_t items[10];
    // Ten 16-bit items take 20 bytes, yet the offset grows by 10. A caller that reads on from the
    // returned offset has to scale it by the item size; for the single bytes below, both units
    // agree.
    qint64 offset = 0;
    EXPECT_EQ(stream.readArrayAt(items, 10, offset), 10);
    EXPECT_EQ(offset, 10); // items, not bytes
    std::uint8_t bytes[20];
    offset = 0;
    EXPECT_EQ(stream.readArrayAt(bytes, 20, offset), 20);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(stream.pos(), 0);
    stream.seek(30);
    std::uint32_t words[3];
    EXPECT_EQ(stream.readArray(words, 3), 2); // 10 bytes left: a partial item is dropped
}

TEST(BaseReadWrite, Writes)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite mm(&buffer, kByteOrderMM);
    // The terminating zero is written and counted, so two characters return 3. A null pointer
    // writes nothing and returns 0, which the full comparison of the output confirms.
    EXPECT_EQ(mm.writeCString("ab"), 3);
    EXPECT_EQ(mm.writeCString(nullptr), 0);
    const std::uint16_t items[3] = {0x0102, 0x0304, 0x0506};
    // The result is in bytes, 3 items of 2, unlike readArray, which returns items.
    EXPECT_EQ(mm.writeArray(items, 3), 6);
    EXPECT_EQ(mm.writeU32(0x0A0B0C0D), 4);
    EXPECT_EQ(out, bytesOf({'a', 'b', 0, 1, 2, 3, 4, 5, 6, 0xA, 0xB, 0xC, 0xD}));

    QByteArray readOnly("x");
    QBuffer closed(&readOnly);
    closed.open(QIODevice::ReadOnly);
    BaseReadWrite refused(&closed, kByteOrderII);
    // Refusal by the device must surface as an exception in either byte order, for arrays as well
    // as for the single byte and raw block tried below.
    for (std::uint16_t order : {kByteOrderII, kByteOrderMM}) {
        BaseReadWrite s(&closed, order);
        EXPECT_THROW(s.writeArray(items, 3), FileFormatError);
    }
    EXPECT_THROW(refused.writeU8(1), FileFormatError);
    EXPECT_THROW(refused.writeBytes("ab", 2), FileFormatError);
}

TEST(BaseReadWrite, RawCodecForwardsToThePlainOperations)
{
    QByteArray data;
    // Steps of 7 modulo 256 give 64 different byte values, so a read from the wrong place or with
    // swapped bytes can't match by chance.
    for (int i = 0; i < 64; ++i)
        data.append(char(i * 7));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    BaseReadWrite stream(&buffer, kByteOrderMM);
    std::int16_t plain[16];
    std::int16_t forwarded[16];
    EXPECT_EQ(stream.readArray(plain, 16), 16);
    stream.seek(0);
    EXPECT_EQ(stream.codecReadArray(forwarded, 16), 16);
    EXPECT_EQ(std::memcmp(plain, forwarded, sizeof plain), 0);
    std::int32_t plain32[4];
    std::int32_t forwarded32[4];
    // An odd start shows that the items need no alignment in the stream. Four 32-bit items from 3
    // end at 3 + 16 = 19, and finish() must not move that position.
    stream.seek(3);
    stream.readArray(plain32, 4);
    stream.seek(3);
    stream.codecReadArray(forwarded32, 4);
    EXPECT_EQ(std::memcmp(plain32, forwarded32, sizeof plain32), 0);
    EXPECT_EQ(stream.getCodec()->finish(), 0);
    EXPECT_EQ(stream.pos(), 19);
}

TEST(BaseReadWrite, AWindowGetsACodecOfItsOwn)
{
    QByteArray data(8, '\0');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite parent(&buffer, kByteOrderMM);
    // Kept so that the later checks can tell whether giving the copy another codec has replaced
    // the parent's.
    const CodecPtr parentCodec = parent.getCodec();
    BaseReadWrite window(parent);
    EXPECT_NE(window.getCodec(), parentCodec);
    EXPECT_EQ(window.byteOrder(), kByteOrderMM);
    window.setCodec(std::make_shared<Codecs::BaseCodec>(&window));
    EXPECT_EQ(parent.getCodec(), parentCodec);
    // A shared codec keeps forwarding to the stream it was made for.
    window.setCodec(parentCodec);
    EXPECT_EQ(window.getCodec()->stream(), &parent);
}

// A stream reading from a memory window: a byte given back at the window's
// start has nowhere to go, so the position stays; the rest is the window's.
TEST(BaseReadWrite, UngetAtTheStartOfAMemoryWindowKeepsThePosition)
{
    // Adds a way to install a memory block directly, so the test can choose where the window
    // starts.
    struct WindowStream : BaseReadWrite {
        using BaseReadWrite::BaseReadWrite;
        void hold(qint64 origin, const QByteArray& bytes)
        {
            auto m = std::make_shared<MemoryWindow>();
            m->bytes.assign(bytes.begin(), bytes.end());
            // Positions in the window are stream offsets, not indexes into its bytes: with origin
            // 4, position 4 is the first byte held and 6 is the end.
            m->origin = m->pos = origin;
            setMemory(std::move(m));
        }
    };
    QByteArray data = bytesOf({9, 9, 9, 9, 0x41, 0x42});
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    WindowStream stream(&buffer, kByteOrderII);
    stream.hold(4, data.mid(4));
    stream.ungetByte(0x41);
    EXPECT_EQ(stream.pos(), 4);
    EXPECT_EQ(stream.readU8(), 0x41);
    // The read moved to 5, so there is now a byte to step back over: the position returns to 4 and
    // 0x41 is read again, leaving "B" as the rest.
    stream.ungetByte(0x41);
    EXPECT_EQ(stream.pos(), 4);
    EXPECT_EQ(stream.readU8(), 0x41);
    EXPECT_EQ(stream.readAllBytes(), QByteArray("B"));
    EXPECT_EQ(stream.pos(), 6);
}

} // namespace
