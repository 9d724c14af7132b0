// The native container: directories in both entry forms with their CRC,
// windows that stop every read at their end, pool indices as LEB128.

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/OrvikCodecs.h"
#include "fileformats/native/OrvikFileStruct.h"

#include "NativeTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

namespace OrvikContainerTest {

using namespace Orvik::Document::FileFormat;
using NativeTest::MemoryFile;
using NativeTest::messageOf;

// Shifts instead of copying memory, so the expected bytes do not depend on the machine: 0x12345678
// gives 78 56 34 12.
QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Same layout over eight bytes, as the length of a long-form entry needs: 77 gives 4D and seven
// zeros.
QByteArray le64(std::uint64_t v)
{
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// A record of the given entry bytes: CRC and length appended.
QByteArray directoryOf(const QByteArray& entries)
{
    // The CRC covers the entries alone. The length after it counts entries and CRC but not itself,
    // so two short entries of 8 bytes each state 20.
    const std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(entries.constData()), uInt(entries.size())));
    return entries + le32(crc) + le32(std::uint32_t(entries.size() + 4));
}

TEST(OrvikContainer, EmptyFileIsSignatureIndexAndEmptyDirectory)
{
    MemoryFile file;
    OrvikFileStruct out(&file.buffer);
    // Eight signature bytes, the last of them zero, and a two-byte index.
    EXPECT_EQ(out.writeHeader(0), 10);
    EXPECT_EQ(out.writeDirectory({}), 8u);
    // The CRC-32 of no bytes is 0, and the length of 4 counts just that CRC.
    EXPECT_EQ(file.data, QByteArray("Orvik\r\n", 8) + QByteArray(2, '\0') + le32(0) + le32(4));

    OrvikFileStruct in(&file.buffer);
    EXPECT_TRUE(in.checkSignature());
    EXPECT_EQ(in.pos(), 8);
    // The window also takes in the two index bytes. They do no harm, because the directory is
    // located from the length at the window's end.
    BlockFileStruct window(in, 8, in.size() - 8);
    EXPECT_TRUE(window.pos() == 0);
    EXPECT_TRUE(OrvikFileStruct::readDirectory(window).empty());
}

TEST(OrvikContainer, SignatureMismatch)
{
    // Only the eighth byte differs, 1 in place of 0, so a check that stopped at the visible text
    // would accept this file.
    MemoryFile file(QByteArray("Orvik\r\n\1rest", 12));
    OrvikFileStruct in(&file.buffer);
    EXPECT_FALSE(in.checkSignature());
}

TEST(OrvikContainer, LongFormExactlyFrom4GiB)
{
    struct Case {
        std::uint64_t length;
        int entryBytes;
    };
    // A short entry is a tag word and a u32 length, 8 bytes; a long one has a u64 length, 12
    // bytes. 0xFFFFFFFF is the last length that fits the short form.
    const Case cases[] = {{0xFFFFFFFFull, 8}, {0x100000000ull, 12}, {0x123456789ABull, 12}, {7, 8}};
    for (const Case& c : cases) {
        MemoryFile file;
        OrvikFileStruct out(&file.buffer);
        EXPECT_EQ(out.writeDirectory({{0x800017, c.length}}), std::uint64_t(c.entryBytes + 8));
        EXPECT_EQ(file.data.size(), c.entryBytes + 8);
        const Directory d = OrvikFileStruct::readDirectory(out);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].tag, 0x800017u);
        EXPECT_EQ(d[0].length, c.length);
        // Offsets are not stored but summed from the lengths of the entries before, so the first
        // is 0.
        EXPECT_EQ(d[0].offset, 0u);
    }
}

TEST(OrvikContainer, HighBitsOfTheTagWordAreIgnored)
{
    // Bits 24 and 31 set: a long-form entry of tag 0x800017.
    const QByteArray entries = le32(0x81800017u) + le64(5) + le32(0x7F000004u) + le32(9);
    // In the first word bit 31 selects the long form and bit 24 is dropped. The second has bits 24
    // to 30 set but not 31, so it stays short and its tag is 4.
    MemoryFile file(directoryOf(entries));
    OrvikFileStruct in(&file.buffer);
    const Directory d = OrvikFileStruct::readDirectory(in);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].tag, 0x800017u);
    EXPECT_EQ(d[0].length, 5u);
    EXPECT_EQ(d[1].tag, 4u);
    EXPECT_EQ(d[1].offset, 5u);
    EXPECT_EQ(d[1].length, 9u);
}

TEST(OrvikContainer, RepeatedTagsAreBlocksInOrder)
{
    MemoryFile file;
    OrvikFileStruct out(&file.buffer);
    out.writeBytes("aaabbbbbcc", 10);
    out.writeDirectory({{0x80000e, 3}, {0x80000e, 5}, {25, 2}});
    const Directory d = OrvikFileStruct::readDirectory(out);
    ASSERT_EQ(d.size(), 3u);
    const char* expected[] = {"aaa", "bbbbb", "cc"};
    for (int i = 0; i < 3; ++i) {
        // The entry's offset is added to the base 0, so the blocks start at 0, 3 and 8.
        BlockFileStruct block(out, 0, d[std::size_t(i)]);
        EXPECT_EQ(block.readAllBytes(), QByteArray(expected[i]));
    }
    // Of several entries with one tag the first is returned, as a pointer into d; a tag that is
    // absent gives null.
    EXPECT_EQ(findEntry(d, 0x80000e), &d[0]);
    EXPECT_EQ(findEntry(d, 26), nullptr);
}

TEST(OrvikContainer, EveryFlippedEntryByteIsACrcError)
{
    const QByteArray entries = le32(0x800001) + le32(40) + le32(0x80000017u) + le64(77);
    const QByteArray good = directoryOf(entries);
    // The loop covers the entries only; the stored CRC and length keep their values. A CRC-32
    // notices every change of a single bit.
    for (int i = 0; i < entries.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(bad[i] ^ 0x10);
        MemoryFile file(bad);
        OrvikFileStruct in(&file.buffer);
        const QString message = messageOf([&] { OrvikFileStruct::readDirectory(in); });
        // A flipped form bit changes the entry sizes, which may run into the CRC.
        EXPECT_TRUE(message == "CRC error!" || message == "Read beyond of file!")
            << i << " " << message.toStdString();
    }
}

TEST(OrvikContainer, DirectoryLongerThanItsRecordIsDamaged)
{
    // The last word claims 100 bytes before it where the file has 4. The length is refused before
    // a CRC is compared.
    MemoryFile file(le32(1) + le32(100));
    OrvikFileStruct in(&file.buffer);
    EXPECT_EQ(messageOf([&] { OrvikFileStruct::readDirectory(in); }), "Damaged file!");
}

// Every window test runs on the device and on the window read into memory.
class OrvikWindow : public ::testing::TestWithParam<bool> {};

TEST_P(OrvikWindow, StopsEveryReadAtItsEnd)
{
    MemoryFile file(QByteArray("0123456789ABCDEF"));
    OrvikFileStruct in(&file.buffer);
    BlockFileStruct w(in, 4, 8); // "456789AB"
    if (GetParam())
        ASSERT_TRUE(w.bufferInMemory());
    EXPECT_EQ(w.size(), 8);
    // Positions run from 0 to 7: the end itself cannot be sought, though reading may arrive there.
    EXPECT_FALSE(w.seek(8));
    EXPECT_TRUE(w.seek(7));
    EXPECT_TRUE(w.seek(5));
    // Three bytes are left at 5, and a fixed-size read fails instead of returning a part.
    EXPECT_EQ(messageOf([&] { w.readU32(); }), "Read beyond of file!");
    EXPECT_TRUE(w.seek(4));
    // The bytes 38 39 41 42, "89AB", read low byte first.
    EXPECT_EQ(w.readU32(), 0x42413938u);
    // The file still has "CDEF" here, so it is the window that stops the read.
    EXPECT_EQ(messageOf([&] { w.readU8(); }), "Read beyond of file!");
    qint64 at = 6;
    EXPECT_EQ(messageOf([&] { w.readU32At(at); }), "Read beyond of file!");
    at = 4;
    EXPECT_EQ(w.readU32At(at), 0x42413938u);

    w.seek(2);
    char bytes[16] = {};
    // Reads with a count are cut short and return what they got, here the 6 bytes from position 2.
    EXPECT_EQ(w.readBytes(bytes, 16), 6);
    EXPECT_EQ(QByteArray(bytes, 6), QByteArray("6789AB"));
    w.seek(3);
    std::uint16_t items[8] = {};
    // Five bytes remain, which hold two whole u16 values; the odd byte is not counted.
    EXPECT_EQ(w.readArray(items, 8), 2);
    w.seek(1);
    EXPECT_EQ(w.readByteArray(100), QByteArray("56789AB"));
    w.seek(6);
    EXPECT_EQ(w.readAllBytes(), QByteArray("AB"));
    w.seek(0);
    EXPECT_EQ(w.remaining(), 8);
    EXPECT_NO_THROW(w.requireBytes(2, 4));
    EXPECT_EQ(messageOf([&] { w.requireBytes(3, 4); }), "Damaged file!");
    // The product does not fit in 64 bits, so this must be refused even though a plain
    // multiplication would wrap.
    EXPECT_EQ(messageOf([&] { w.requireBytes(0xFFFFFFFFFFFFFFFFull, 4096); }), "Damaged file!");
}

TEST_P(OrvikWindow, NestInTheirParentsCoordinates)
{
    MemoryFile file(QByteArray("0123456789ABCDEF"));
    OrvikFileStruct in(&file.buffer);
    BlockFileStruct outer(in, 2, 12);   // "23456789ABCD"
    if (GetParam())
        ASSERT_TRUE(outer.bufferInMemory());
    // The start counts from the parent's start, so 3 in outer is byte 5 of the file.
    BlockFileStruct inner(outer, 3, 4); // "5678"
    EXPECT_EQ(inner.start(), 3);
    EXPECT_EQ(inner.pos(), 0);
    EXPECT_EQ(inner.readAllBytes(), QByteArray("5678"));
    // Clipped to the parent.
    BlockFileStruct tail(outer, 10, 100);
    // The parent has 12 bytes, so only 2 of the 100 asked for lie inside it.
    EXPECT_EQ(tail.size(), 2);
    EXPECT_EQ(tail.readAllBytes(), QByteArray("CD"));
    // An entry far beyond the parent opens its last byte.
    BlockFileStruct far(outer, 2, DirectoryEntry{1, 0xFFFFFFFFFFFFFFF0ull, 0xFFFFFFFFFFFFFFFFull});
    EXPECT_EQ(far.size(), 1);
    // The same entry with a negative base must still land inside the parent, as a window of one
    // byte.
    BlockFileStruct before(outer, -146, DirectoryEntry{1, 0xFFFFFFFFFFFFFFF0ull, 0xFFFFFFFFFFFFFFFFull});
    EXPECT_EQ(before.size(), 1);
    // An explicit length of zero throws, unlike one that is too long, which is clipped.
    EXPECT_EQ(messageOf([&] { BlockFileStruct(outer, 4, 0); }), "Invalid block size!");
    // Reads at an offset leave the position alone, in every window.
    inner.seek(1);
    qint64 at = 0;
    EXPECT_EQ(inner.readU16At(at), 0x3635u);
    EXPECT_EQ(inner.pos(), 1);
    // Windows share one position: 1 in inner plus its start 3 is 4 in outer.
    EXPECT_EQ(outer.pos(), 4);
}

TEST_P(OrvikWindow, TheDeviceGoesOnWhereTheWindowStopped)
{
    MemoryFile file(QByteArray("0123456789ABCDEF"));
    OrvikFileStruct in(&file.buffer);
    {
        BlockFileStruct w(in, 4, 8);
        if (GetParam())
            ASSERT_TRUE(w.bufferInMemory());
        EXPECT_EQ(w.readU16(), 0x3534u);
        // A codec installed on the window reads through it.
        OrvikFileStruct::setCodecById(w, CodecRaw);
        char bytes[3] = {};
        EXPECT_EQ(w.codecReadBytes(bytes, 3), 3);
        EXPECT_EQ(QByteArray(bytes, 3), QByteArray("678"));
    }
    // The window began at 4, then two bytes were read directly and three through the codec: 4 + 2
    // + 3 = 9. This must hold for the memory copy as well.
    EXPECT_EQ(in.pos(), 9);
    EXPECT_EQ(in.readU8(), std::uint8_t('9'));
}

INSTANTIATE_TEST_SUITE_P(DeviceAndMemory, OrvikWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Memory" : "Device"; });

TEST(OrvikContainer, WindowsShareTheParentsCodec)
{
    MemoryFile file(QByteArray(32, 'x'));
    OrvikFileStruct in(&file.buffer);
    BlockFileStruct w(in, 0, 8);
    // The codec itself is shared, not a second one of the same kind.
    EXPECT_EQ(w.getCodec(), in.getCodec());
    // No codec was chosen here, so this also fixes the default.
    EXPECT_EQ(OrvikFileStruct::codecIdOf(in), CodecZipPred);
}

TEST(OrvikContainer, CodecIds)
{
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    for (int id : {CodecRaw, CodecZip, CodecZipPred, CodecLossy}) {
        OrvikFileStruct::setCodecById(s, id);
        EXPECT_EQ(OrvikFileStruct::codecIdOf(s), id);
    }
    const auto before = s.getCodec();
    OrvikFileStruct::setCodecById(s, 4);
    // An id that names no codec leaves the installed one in place, without an exception.
    EXPECT_EQ(s.getCodec(), before);
}

TEST(OrvikContainer, Leb128)
{
    struct Case {
        std::uint32_t value;
        QByteArray bytes;
    };
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 is 2 * 128 +
    // 44, so AC (44 with the top bit) and then 02.
    const Case cases[] = {{0, QByteArray(1, '\0')},
                          {127, QByteArray("\x7F", 1)},
                          {128, QByteArray("\x80\x01", 2)},
                          {300, QByteArray("\xAC\x02", 2)},
                          {0xFFFFFFFFu, QByteArray("\xFF\xFF\xFF\xFF\x0F", 5)}};
    for (const Case& c : cases) {
        MemoryFile file;
        OrvikFileStruct s(&file.buffer);
        EXPECT_EQ(writeLeb128(s, c.value), c.bytes.size());
        EXPECT_EQ(file.data, c.bytes);
        // Writing left the position behind the number, so go back before reading it.
        s.seek(0);
        EXPECT_EQ(readLeb128(s), c.value);
        EXPECT_EQ(s.pos(), c.bytes.size());
    }
    // Four bytes carry 28 bits, which leaves 4 for the fifth: 0F is its largest value and 10 would
    // set bit 32. The second case is too long whatever its value.
    const QByteArray damaged[] = {QByteArray("\xFF\xFF\xFF\xFF\x10", 5),
                                  QByteArray("\x80\x80\x80\x80\x80\x01", 6)};
    for (const QByteArray& bytes : damaged) {
        MemoryFile file(bytes);
        OrvikFileStruct s(&file.buffer);
        EXPECT_EQ(messageOf([&] { readLeb128(s); }), "Damaged file!");
    }
    // Cut inside a window.
    MemoryFile file(QByteArray("\x80\x80\x01", 3));
    OrvikFileStruct s(&file.buffer);
    // The window ends after two bytes that both announce another. The file's third byte would
    // complete the number, so the error shows that the window's end counts.
    BlockFileStruct w(s, 0, 2);
    EXPECT_EQ(messageOf([&] { readLeb128(w); }), "Read beyond of file!");
}

} // namespace OrvikContainerTest
