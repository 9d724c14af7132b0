/*
 * Lays down and reads back the record shape used at each level of the file, and confines reading
 * to one block of it. A writer puts out its blocks, notes their tags and lengths in a BlockList
 * and ends with writeDirectory; readDirectory works back from the last four bytes and rebuilds the
 * offsets by adding up lengths. An entry, together with the end of the record's fixed fields, then
 * opens a BlockFileStruct, which can hold a record itself and be the parent of further windows.
 * Windows share one position, in the device or in a memory copy, so a parent must seek again after
 * a child was read.
 */
#include "fileformats/native/OrvikFileStruct.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/OrvikCodecs.h"

#include <QByteArray>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::uint32_t kLongFormBit = 0x80000000u;
constexpr std::uint32_t kTagMask = 0xFFFFFFu;
constexpr std::uint64_t kLongFormFrom = std::uint64_t(1) << 32;

std::uint32_t crcOf(std::uint32_t crc, const void* bytes, std::size_t n)
{
    return std::uint32_t(crc32(crc, static_cast<const Bytef*>(bytes), uInt(n)));
}

// Little-endian bytes of a value, as the entry is stored.
template <class T> std::uint32_t crcOfValue(std::uint32_t crc, T value)
{
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return crcOf(crc, bytes, sizeof(T));
}

qint64 clampToInt64(std::uint64_t v)
{
    return v > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                 : qint64(v);
}

// b is never negative.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    return a > 0 && b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}

} // namespace

// ---- OrvikFileStruct ----

OrvikFileStruct::OrvikFileStruct(QIODevice* device) : BaseReadWrite(device, kByteOrderII)
{
    seek(0);
    setCodec(std::make_shared<Codecs::OrvikZipPredCodec>(this));
}

OrvikFileStruct::~OrvikFileStruct() = default;

bool OrvikFileStruct::checkSignature()
{
    seek(0);
    char bytes[sizeof kOrvikSignature];
    if (readBytes(bytes, int(sizeof bytes)) != int(sizeof bytes))
        return false;
    return std::memcmp(bytes, kOrvikSignature, sizeof bytes) == 0;
}

int OrvikFileStruct::writeHeader(std::uint16_t activeDocument)
{
    return writeBytes(kOrvikSignature, int(sizeof kOrvikSignature)) + writeU16(activeDocument);
}

// The stated length n covers the entries and the CRC but not itself. One short entry gives n = 12:
// reading starts 16 bytes before the end, takes 8 for the entry, finds 4 left and goes on to the
// CRC.
Directory OrvikFileStruct::readDirectory(BaseReadWrite& stream)
{
    const qint64 size = stream.size();
    if (size < 4 || !stream.seek(size - 4))
        throwFileFormatError("Read beyond of file!");
    const std::uint32_t n = stream.readU32();
    if (qint64(n) > size - 4 || !stream.seek(size - 4 - qint64(n)))
        throwFileFormatError("Damaged file!");
    Directory entries;
    std::uint32_t crc = crcOf(0, nullptr, 0);
    std::uint64_t offset = 0;
    qint64 left = qint64(n);
    while (left > 4) {
        const std::uint32_t word = stream.readU32();
        // The CRC runs over the word with its flag bit still in place, as writeDirectory computes
        // it, so masking waits until the entry is stored.
        crc = crcOfValue(crc, word);
        std::uint64_t length;
        if (word & kLongFormBit) {
            length = stream.readU64();
            crc = crcOfValue(crc, length);
            left -= 12;
        } else {
            const std::uint32_t shortLength = stream.readU32();
            crc = crcOfValue(crc, shortLength);
            length = shortLength;
            left -= 8;
        }
        entries.push_back({word & kTagMask, offset, length});
        // Lengths that add up past 64 bits hold the offset at the maximum instead of wrapping to a
        // small one that would point at another block's bytes.
        offset = length > std::numeric_limits<std::uint64_t>::max() - offset
                     ? std::numeric_limits<std::uint64_t>::max()
                     : offset + length;
    }
    if (stream.readU32() != crc)
        throwFileFormatError("CRC error!");
    return entries;
}

std::uint64_t OrvikFileStruct::writeDirectory(BaseReadWrite& stream, const BlockList& entries)
{
    std::uint32_t crc = crcOf(0, nullptr, 0);
    std::uint64_t written = 0;
    for (const BlockEntry& e : entries) {
        const std::uint32_t tag = e.tag & kTagMask;
        if (e.length >= kLongFormFrom) {
            written += stream.writeU32(tag | kLongFormBit);
            written += stream.writeU64(e.length);
            crc = crcOfValue(crcOfValue(crc, tag | kLongFormBit), e.length);
        } else {
            written += stream.writeU32(tag);
            written += stream.writeU32(std::uint32_t(e.length));
            crc = crcOfValue(crcOfValue(crc, tag), std::uint32_t(e.length));
        }
    }
    // The CRC's 4 bytes belong to the stored length and the length word's own 4 do not, so the
    // count is taken before either is written.
    const std::uint64_t entryBytes = written;
    written += stream.writeU32(crc);
    written += stream.writeU32(std::uint32_t(entryBytes + 4));
    return written;
}

void OrvikFileStruct::setCodecById(BaseReadWrite& stream, int id)
{
    switch (id) {
    case CodecRaw:
        stream.setCodec(std::make_shared<Codecs::BaseCodec>(&stream));
        break;
    case CodecZip:
        stream.setCodec(std::make_shared<Codecs::OrvikZipCodec>(&stream));
        break;
    case CodecZipPred:
        stream.setCodec(std::make_shared<Codecs::OrvikZipPredCodec>(&stream));
        break;
    case CodecLossy:
        stream.setCodec(std::make_shared<Codecs::OrvikLossyCodec>(&stream));
        break;
    default:
        break;
    }
}

// dynamic_cast also accepts classes derived from the one named, so the order of the tests decides
// the id wherever one codec derives from another. With no codec installed each cast gives null and
// the result is CodecRaw.
int OrvikFileStruct::codecIdOf(const BaseReadWrite& stream)
{
    const Codecs::BaseCodec* codec = stream.getCodec().get();
    if (dynamic_cast<const Codecs::OrvikLossyCodec*>(codec))
        return CodecLossy;
    if (dynamic_cast<const Codecs::OrvikZipPredCodec*>(codec))
        return CodecZipPred;
    if (dynamic_cast<const Codecs::OrvikZipCodec*>(codec))
        return CodecZip;
    return CodecRaw;
}

// ---- BlockFileStruct ----

BlockFileStruct::BlockFileStruct(BaseReadWrite& parent, qint64 offset, qint64 length)
    : BaseReadWrite(parent), m_Parent(parent)
{
    const qint64 parentSize = parent.size();
    if (parentSize <= 0 || length <= 0)
        throwFileFormatError("Invalid block size!");
    // An offset of 90 and a length of 50 in a parent of 100 bytes give a window of 10. The start
    // is held to the last byte at most, so m_Length is at least 1.
    m_Start = std::clamp<qint64>(offset, 0, parentSize - 1);
    m_Length = std::min(length, parentSize - m_Start);
    setCodec(parent.getCodec());
    // The seek must come before rawPos, which then reports this start in device coordinates,
    // however deep the windows are nested.
    if (!m_Parent.seek(m_Start))
        throwFileFormatError("Seek error!");
    m_Origin = rawPos();
}

BlockFileStruct::BlockFileStruct(BaseReadWrite& parent, qint64 base, const DirectoryEntry& entry)
    : BlockFileStruct(parent, saturatingAdd(base, clampToInt64(entry.offset)), clampToInt64(entry.length))
{
}

BlockFileStruct::~BlockFileStruct()
{
    // The device ends where reading in memory ended, as if read directly.
    if (m_OwnsMemory)
        device()->seek(memory()->pos);
}

bool BlockFileStruct::bufferInMemory()
{
    // The memory may belong to an enclosing window; m_OwnsMemory then stays false, and only the
    // owner moves the device on when it is destroyed.
    if (inMemory())
        return true;
    QIODevice* d = device();
    auto m = std::make_shared<MemoryWindow>();
    m->bytes.resize(std::size_t(m_Length));
    if (!d->seek(m_Origin) || d->read(m->bytes.data(), m_Length) != m_Length) {
        d->seek(m_Origin);
        return false;
    }
    // The copy keeps device coordinates, so m_Origin serves both kinds of access. The position
    // goes back to the window's start, as it does after a failure, so buffer before taking
    // anything from the window.
    m->origin = m_Origin;
    m->pos = m_Origin;
    setMemory(std::move(m));
    m_OwnsMemory = true;
    return true;
}

qint64 BlockFileStruct::pos() const
{
    return rawPos() - m_Origin;
}

// The end itself is refused, though pos() can stand there after the last byte was read; a position
// saved at that point cannot be restored.
bool BlockFileStruct::seek(qint64 position)
{
    if (position < 0 || position >= m_Length)
        return false;
    return rawSeek(m_Origin + position);
}

// The position is shared with other windows and may lie outside this one; the result is then 0 and
// not negative, which the unsigned cast in requireBytes relies on.
qint64 BlockFileStruct::remaining() const
{
    const qint64 p = pos();
    return p >= 0 && p < m_Length ? m_Length - p : 0;
}

void BlockFileStruct::requireBytes(std::uint64_t count, std::uint64_t itemSize) const
{
    // Dividing avoids the overflow that count * itemSize could have. With 10 bytes left and items
    // of 4, a count of 2 passes and 3 throws. An itemSize of 0 passes for any count.
    const std::uint64_t left = std::uint64_t(remaining());
    if (itemSize != 0 && count > left / itemSize)
        throwFileFormatError("Damaged file!");
}

void BlockFileStruct::checkRead(qint64 at, qint64 width) const
{
    // Comparing with m_Length - width keeps at + width from overflowing, and it also rejects a
    // window shorter than the value, where the difference is negative.
    if (at < 0 || at > m_Length - width)
        throwFileFormatError("Read beyond of file!");
}

int BlockFileStruct::fitting(qint64 at, int count, qint64 itemSize) const
{
    if (count <= 0 || at < 0 || at >= m_Length)
        return 0;
    // Rounds down to whole items: 10 bytes left hold two 4-byte items, and the last 2 bytes are
    // not delivered.
    return int(std::min<qint64>(count, (m_Length - at) / itemSize));
}

// Here and in the typed reads below, the check throws before the base class is called, so a failed
// read consumes nothing.
std::uint8_t BlockFileStruct::readU8()
{
    checkRead(pos(), qint64(sizeof(std::uint8_t)));
    return BaseReadWrite::readU8();
}

std::uint8_t BlockFileStruct::readU8At(qint64& offset)
{
    checkRead(offset, qint64(sizeof(std::uint8_t)));
    return BaseReadWrite::readU8At(offset);
}

std::uint16_t BlockFileStruct::readU16()
{
    checkRead(pos(), qint64(sizeof(std::uint16_t)));
    return BaseReadWrite::readU16();
}

std::uint16_t BlockFileStruct::readU16At(qint64& offset)
{
    checkRead(offset, qint64(sizeof(std::uint16_t)));
    return BaseReadWrite::readU16At(offset);
}

std::uint32_t BlockFileStruct::readU32()
{
    checkRead(pos(), qint64(sizeof(std::uint32_t)));
    return BaseReadWrite::readU32();
}

std::uint32_t BlockFileStruct::readU32At(qint64& offset)
{
    checkRead(offset, qint64(sizeof(std::uint32_t)));
    return BaseReadWrite::readU32At(offset);
}

std::uint64_t BlockFileStruct::readU64()
{
    checkRead(pos(), qint64(sizeof(std::uint64_t)));
    return BaseReadWrite::readU64();
}

std::uint64_t BlockFileStruct::readU64At(qint64& offset)
{
    checkRead(offset, qint64(sizeof(std::uint64_t)));
    return BaseReadWrite::readU64At(offset);
}

float BlockFileStruct::readFloat()
{
    checkRead(pos(), qint64(sizeof(float)));
    return BaseReadWrite::readFloat();
}

float BlockFileStruct::readFloatAt(qint64& offset)
{
    checkRead(offset, qint64(sizeof(float)));
    return BaseReadWrite::readFloatAt(offset);
}

double BlockFileStruct::readDouble()
{
    checkRead(pos(), qint64(sizeof(double)));
    return BaseReadWrite::readDouble();
}

double BlockFileStruct::readDoubleAt(qint64& offset)
{
    checkRead(offset, qint64(sizeof(double)));
    return BaseReadWrite::readDoubleAt(offset);
}

int BlockFileStruct::readArrayAt(std::uint32_t* items, int count, qint64& offset)
{
    return BaseReadWrite::readArrayAt(items, fitting(offset, count, 4), offset);
}

int BlockFileStruct::readArrayAt(std::uint16_t* items, int count, qint64& offset)
{
    return BaseReadWrite::readArrayAt(items, fitting(offset, count, 2), offset);
}

int BlockFileStruct::readArrayAt(std::uint8_t* bytes, int count, qint64& offset)
{
    return BaseReadWrite::readArrayAt(bytes, fitting(offset, count, 1), offset);
}

int BlockFileStruct::readArray(std::uint64_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 8));
}

int BlockFileStruct::readArray(std::uint32_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 4));
}

int BlockFileStruct::readArray(U24* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 3));
}

int BlockFileStruct::readArray(std::uint16_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 2));
}

int BlockFileStruct::readArray(std::int64_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 8));
}

int BlockFileStruct::readArray(std::int32_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 4));
}

int BlockFileStruct::readArray(I24* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 3));
}

int BlockFileStruct::readArray(std::int16_t* items, int count)
{
    return BaseReadWrite::readArray(items, fitting(pos(), count, 2));
}

int BlockFileStruct::readBytes(void* buffer, int length)
{
    return BaseReadWrite::readBytes(buffer, fitting(pos(), length, 1));
}

QByteArray BlockFileStruct::readByteArray(qint64 n)
{
    return BaseReadWrite::readByteArray(std::min(n, remaining()));
}

QByteArray BlockFileStruct::readAllBytes()
{
    return BaseReadWrite::readByteArray(remaining());
}

// ---- helpers ----

const DirectoryEntry* findEntry(const Directory& directory, std::uint32_t tag)
{
    for (const DirectoryEntry& e : directory)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

std::uint32_t readLeb128(BaseReadWrite& stream)
{
    std::uint64_t value = 0;
    // Five groups of 7 bits make 35, so a fifth byte can carry bits beyond 32; value is 64 bits
    // wide to hold them for the test below. A fifth byte with its high bit set ends the loop and
    // throws.
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t byte = stream.readU8();
        value |= std::uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            if (value > 0xFFFFFFFFu)
                throwFileFormatError("Damaged file!");
            return std::uint32_t(value);
        }
    }
    throwFileFormatError("Damaged file!");
}

int writeLeb128(BaseReadWrite& stream, std::uint32_t value)
{
    std::uint8_t bytes[5];
    int n = 0;
    // 300 is written as AC 02: the low 7 bits, 2C, with the continuation bit, then 2. The do loop
    // makes 0 take one byte, which the reader needs.
    do {
        std::uint8_t b = value & 0x7F;
        value >>= 7;
        if (value)
            b |= 0x80;
        bytes[n++] = b;
    } while (value);
    return stream.writeBytes(bytes, n);
}

} // namespace Orvik::Document::FileFormat
