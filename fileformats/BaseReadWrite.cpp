/*
 * Moves typed values between host variables and a device, or a block of it held in memory, and
 * reverses their bytes when the stream is big-endian. The public overloads are thin fronts for a
 * few templates: typed reads meet in rawRead, which chooses between memory and device, while
 * writes go straight to the device. Streams copied from one another share the device's position or
 * that of the memory window, so a read through one moves the others too. The codec calls instead
 * pass bulk data through the current codec, which starts out as a BaseCodec built for this stream.
 */
#include "fileformats/BaseReadWrite.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

// Gives the unsigned integer as wide as an item and its byte reversal. The general template is
// only declared, so an item size other than 2, 4 or 8 fails to compile instead of being swapped
// wrongly.
template <std::size_t N> struct SwapWord;
template <> struct SwapWord<2> {
    using type = std::uint16_t;
    static type swap(type v) { return __builtin_bswap16(v); }
};
template <> struct SwapWord<4> {
    using type = std::uint32_t;
    static type swap(type v) { return __builtin_bswap32(v); }
};
template <> struct SwapWord<8> {
    using type = std::uint64_t;
    static type swap(type v) { return __builtin_bswap64(v); }
};

// Reverses the bytes of one item of 1, 2, 3, 4 or 8 bytes; the branch is chosen at compile time
// from the size alone, so float and double take the same path as integers.
template <class T> T byteSwapped(T value)
{
    if constexpr (sizeof(T) == 1) {
        return value;
    } else if constexpr (sizeof(T) == 3) {
        // The middle byte of three keeps its place: 12 34 56 becomes 56 34 12.
        std::swap(value.b[0], value.b[2]);
        return value;
    } else {
        using W = SwapWord<sizeof(T)>;
        typename W::type word;
        // Copying the bits into an integer and back keeps a float or double from being converted
        // by value, and avoids reading it through a pointer of another type.
        std::memcpy(&word, &value, sizeof word);
        word = W::swap(word);
        std::memcpy(&value, &word, sizeof word);
        return value;
    }
}

template <class T> void swapInPlace(T* items, int count)
{
    // No integer type is three bytes wide, and single bytes come back unchanged, so both sizes go
    // item by item through byteSwapped.
    if constexpr (sizeof(T) == 3 || sizeof(T) == 1) {
        for (int i = 0; i < count; ++i)
            items[i] = byteSwapped(items[i]);
    } else {
        // Word loads and stores the compiler turns into vector shuffles.
        using W = SwapWord<sizeof(T)>;
        auto* bytes = reinterpret_cast<unsigned char*>(items);
        for (int i = 0; i < count; ++i) {
            typename W::type word;
            std::memcpy(&word, bytes + std::size_t(i) * sizeof(T), sizeof word);
            word = W::swap(word);
            std::memcpy(bytes + std::size_t(i) * sizeof(T), &word, sizeof word);
        }
    }
}

// Scratch size of a big-endian array write: swapped in chunks, one device
// write per chunk.
constexpr std::size_t kScratchBytes = 256 * 1024;

} // namespace

BaseReadWrite::BaseReadWrite(QIODevice* device, std::uint16_t byteOrder)
    : m_Device(device), m_ByteOrder(byteOrder == kByteOrderMM ? kByteOrderMM : kByteOrderII)
{
    m_Codec = std::make_shared<Codecs::BaseCodec>(this);
}

BaseReadWrite::BaseReadWrite(const BaseReadWrite& parent)
    : m_Device(parent.m_Device), m_Memory(parent.m_Memory), m_ByteOrder(parent.m_ByteOrder)
{
    // The parent's codec was built with the parent's address, so the copy makes one for itself. A
    // codec given to the parent through setCodec is therefore not carried over.
    m_Codec = std::make_shared<Codecs::BaseCodec>(this);
}

BaseReadWrite::~BaseReadWrite() = default;

// With a memory window set this is still the size of the whole device, in line with positions,
// which count in device coordinates.
qint64 BaseReadWrite::size() const
{
    return m_Device->size();
}

qint64 BaseReadWrite::rawPos() const
{
    return m_Memory ? m_Memory->pos : m_Device->pos();
}

// The end of the window is itself a valid position, where reads give nothing. With origin 100 and
// 50 bytes, 100 to 150 are accepted; 151 is refused and leaves the position as it was.
bool BaseReadWrite::rawSeek(qint64 position)
{
    if (!m_Memory)
        return position >= 0 && m_Device->seek(position);
    if (position < m_Memory->origin || position > m_Memory->origin + qint64(m_Memory->bytes.size()))
        return false;
    m_Memory->pos = position;
    return true;
}

// In memory a read is cut at the end of the window and never falls through to the device. With
// origin 100, 50 bytes and position 140, a request for 20 copies 10 and leaves the position at
// 150. A device may also answer with a negative number, which callers have to treat as nothing
// read.
qint64 BaseReadWrite::rawRead(char* buffer, qint64 length)
{
    if (!m_Memory)
        return m_Device->read(buffer, length);
    MemoryWindow& m = *m_Memory;
    const qint64 at = m.pos - m.origin;
    const qint64 n = std::max<qint64>(0, std::min(length, qint64(m.bytes.size()) - at));
    if (n > 0) {
        std::memcpy(buffer, m.bytes.data() + at, std::size_t(n));
        m.pos += n;
    }
    return n;
}

// The reads at an offset save and restore the position through the virtual pos and seek, so a
// derived stream that overrides these also governs them; rawPos and rawSeek are not virtual.
qint64 BaseReadWrite::pos() const
{
    return rawPos();
}

bool BaseReadWrite::seek(qint64 position)
{
    return rawSeek(position);
}

// A short read throws, and the bytes it did consume are not put back.
template <class T> T BaseReadWrite::readScalar()
{
    T value;
    if (rawRead(reinterpret_cast<char*>(&value), qint64(sizeof(T))) != qint64(sizeof(T)))
        throwFileFormatError("Read error!");
    return bigEndian() ? byteSwapped(value) : value;
}

// Reads at offset without disturbing the stream's own position. The offset moves past the item
// only on success: a 32-bit value read at 8 leaves 12.
template <class T> T BaseReadWrite::readScalarAt(qint64& offset)
{
    const qint64 saved = pos();
    if (!seek(offset))
        throwFileFormatError("Seek error!");
    T value;
    const bool complete = rawRead(reinterpret_cast<char*>(&value), qint64(sizeof(T))) == qint64(sizeof(T));
    // The position is restored before the check for a short read, so the stream is back in place
    // even when this throws.
    seek(saved);
    if (!complete)
        throwFileFormatError("Read error!");
    offset += qint64(sizeof(T));
    return bigEndian() ? byteSwapped(value) : value;
}

// Returns the number of bytes written. The value is the function's own copy, so swapping it does
// not touch the caller's.
template <class T> int BaseReadWrite::writeScalar(T value)
{
    if (bigEndian())
        value = byteSwapped(value);
    if (m_Device->write(reinterpret_cast<const char*>(&value), qint64(sizeof(T))) != qint64(sizeof(T)))
        throwFileFormatError("Write error!");
    return int(sizeof(T));
}

// Returns whole items, not bytes, and does not throw at the end of data. Ten bytes arriving for
// 32-bit items count as 2; the two odd bytes are consumed and lie unswapped after the second item.
template <class T> int BaseReadWrite::readItems(T* items, int count)
{
    if (count <= 0)
        return 0;
    const qint64 got = rawRead(reinterpret_cast<char*>(items), qint64(count) * qint64(sizeof(T)));
    const int whole = got > 0 ? int(got / qint64(sizeof(T))) : 0;
    if (bigEndian())
        swapInPlace(items, whole);
    return whole;
}

// Unlike the scalar form this reports failure by its count: a refused seek returns 0 and leaves
// the offset alone.
template <class T> int BaseReadWrite::readItemsAt(T* items, int count, qint64& offset, bool advanceByItems)
{
    const qint64 saved = pos();
    if (!seek(offset))
        return 0;
    const qint64 got =
        count > 0 ? rawRead(reinterpret_cast<char*>(items), qint64(count) * qint64(sizeof(T))) : 0;
    const int whole = got > 0 ? int(got / qint64(sizeof(T))) : 0;
    seek(saved);
    offset += advanceByItems ? whole : qint64(whole) * qint64(sizeof(T));
    if (bigEndian())
        swapInPlace(items, whole);
    return whole;
}

// Returns bytes, whereas the array reads return items. A little-endian stream writes the caller's
// array directly; a big-endian one swaps a copy, because the items are const.
template <class T> int BaseReadWrite::writeItems(const T* items, int count)
{
    if (count <= 0)
        return 0;
    const qint64 bytes = qint64(count) * qint64(sizeof(T));
    if (!bigEndian()) {
        if (m_Device->write(reinterpret_cast<const char*>(items), bytes) != bytes)
            throwFileFormatError("Write error!");
        return int(bytes);
    }
    // The chunk is counted in items: 131072 of 16 bits, 32768 doubles. So 300000 16-bit items go
    // out as 131072, 131072 and 37856.
    constexpr int chunk = int(kScratchBytes / sizeof(T));
    std::vector<T> scratch(std::size_t(std::min(count, chunk)));
    for (int done = 0; done < count;) {
        const int n = std::min(chunk, count - done);
        std::memcpy(scratch.data(), items + done, std::size_t(n) * sizeof(T));
        swapInPlace(scratch.data(), n);
        const qint64 chunkBytes = qint64(n) * qint64(sizeof(T));
        if (m_Device->write(reinterpret_cast<const char*>(scratch.data()), chunkBytes) != chunkBytes)
            throwFileFormatError("Write error!");
        done += n;
    }
    return int(bytes);
}

std::uint8_t BaseReadWrite::readU8At(qint64& offset)
{
    return readScalarAt<std::uint8_t>(offset);
}

std::uint8_t BaseReadWrite::readU8()
{
    return readScalar<std::uint8_t>();
}

// On a device the given byte is pushed back for the next read. In memory the argument is ignored:
// the position steps back by one, but not before the origin.
void BaseReadWrite::ungetByte(std::uint8_t byte)
{
    if (!m_Memory) {
        m_Device->ungetChar(char(byte));
        return;
    }
    // The byte is the one just read from memory.
    if (m_Memory->pos > m_Memory->origin)
        --m_Memory->pos;
}

std::uint16_t BaseReadWrite::readU16At(qint64& offset)
{
    return readScalarAt<std::uint16_t>(offset);
}

std::uint16_t BaseReadWrite::readU16()
{
    return readScalar<std::uint16_t>();
}

std::uint32_t BaseReadWrite::readU32At(qint64& offset)
{
    return readScalarAt<std::uint32_t>(offset);
}

std::uint32_t BaseReadWrite::readU32()
{
    return readScalar<std::uint32_t>();
}

std::uint64_t BaseReadWrite::readU64At(qint64& offset)
{
    return readScalarAt<std::uint64_t>(offset);
}

std::uint64_t BaseReadWrite::readU64()
{
    return readScalar<std::uint64_t>();
}

float BaseReadWrite::readFloatAt(qint64& offset)
{
    return readScalarAt<float>(offset);
}

float BaseReadWrite::readFloat()
{
    return readScalar<float>();
}

double BaseReadWrite::readDoubleAt(qint64& offset)
{
    return readScalarAt<double>(offset);
}

double BaseReadWrite::readDouble()
{
    return readScalar<double>();
}

int BaseReadWrite::readArrayAt(std::uint32_t* items, int count, qint64& offset)
{
    return readItemsAt(items, count, offset, true);
}

int BaseReadWrite::readArrayAt(std::uint16_t* items, int count, qint64& offset)
{
    return readItemsAt(items, count, offset, true);
}

int BaseReadWrite::readArrayAt(std::uint8_t* bytes, int count, qint64& offset)
{
    return readItemsAt(bytes, count, offset, false);
}

int BaseReadWrite::readArray(std::uint64_t* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(std::uint32_t* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(U24* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(std::uint16_t* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(std::int64_t* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(std::int32_t* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(I24* items, int count)
{
    return readItems(items, count);
}

int BaseReadWrite::readArray(std::int16_t* items, int count)
{
    return readItems(items, count);
}

// The end of data and a device error both give 0, so the return value does not tell them apart.
int BaseReadWrite::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    const qint64 got = rawRead(static_cast<char*>(buffer), length);
    return got > 0 ? int(got) : 0;
}

int BaseReadWrite::writeU8(std::uint8_t value)
{
    if (!m_Device->putChar(char(value)))
        throwFileFormatError("Write error!");
    return 1;
}

int BaseReadWrite::writeU16(std::uint16_t value)
{
    return writeScalar(value);
}

int BaseReadWrite::writeU32(std::uint32_t value)
{
    return writeScalar(value);
}

int BaseReadWrite::writeU64(std::uint64_t value)
{
    return writeScalar(value);
}

int BaseReadWrite::writeFloat(float value)
{
    return writeScalar(value);
}

int BaseReadWrite::writeDouble(double value)
{
    return writeScalar(value);
}

// The count includes the terminating zero: "abc" returns 4 and an empty text 1.
int BaseReadWrite::writeCString(const char* text)
{
    if (!text)
        return 0;
    int written = 0;
    for (const char* p = text; *p; ++p)
        written += writeU8(std::uint8_t(*p));
    return written + writeU8(0);
}

int BaseReadWrite::writeArray(const double* items, int count)
{
    return writeItems(items, count);
}

int BaseReadWrite::writeArray(const float* items, int count)
{
    return writeItems(items, count);
}

int BaseReadWrite::writeArray(const std::uint64_t* items, int count)
{
    return writeItems(items, count);
}

int BaseReadWrite::writeArray(const std::uint32_t* items, int count)
{
    return writeItems(items, count);
}

int BaseReadWrite::writeArray(const std::uint16_t* items, int count)
{
    return writeItems(items, count);
}

// Bytes are written as they stand, whatever the byte order; a partial write throws.
int BaseReadWrite::writeBytes(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_Device->write(static_cast<const char*>(buffer), length) != qint64(length))
        throwFileFormatError("Write error!");
    return length;
}

QByteArray BaseReadWrite::readByteArray(qint64 n)
{
    if (n <= 0)
        return QByteArray();
    if (!m_Memory)
        return m_Device->read(n);
    const qint64 at = m_Memory->pos - m_Memory->origin;
    // Near the end the result is simply shorter than asked for. The start index was taken before
    // the position moves, so it still names the first byte to copy.
    const qint64 take = std::max<qint64>(0, std::min(n, qint64(m_Memory->bytes.size()) - at));
    m_Memory->pos += take;
    return QByteArray(m_Memory->bytes.data() + at, int(take));
}

QByteArray BaseReadWrite::readAllBytes()
{
    if (!m_Memory)
        return m_Device->readAll();
    // The rest of the window: with origin 100, 50 bytes and position 130, 20 bytes are asked for.
    return readByteArray(m_Memory->origin + qint64(m_Memory->bytes.size()) - m_Memory->pos);
}

// From here on the calls forward to m_Codec, so setCodec changes them all at once while readBytes,
// readArray and the writes beside them stay raw. The codec must not be null, and it decides what
// the returned count means.
int BaseReadWrite::codecReadBytes(void* buffer, int length)
{
    return m_Codec->readBytes(buffer, length);
}

int BaseReadWrite::codecReadArray(std::uint64_t* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecReadArray(std::uint32_t* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecReadArray(std::int64_t* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecReadArray(std::int32_t* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecReadArray(I24* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecReadArray(std::int16_t* items, int count)
{
    return m_Codec->readArray(items, count);
}

int BaseReadWrite::codecWriteArray(const double* items, int count)
{
    return m_Codec->writeArray(items, count);
}

int BaseReadWrite::codecWriteArray(const float* items, int count)
{
    return m_Codec->writeArray(items, count);
}

int BaseReadWrite::codecWriteArray(const std::uint16_t* items, int count)
{
    return m_Codec->writeArray(items, count);
}

int BaseReadWrite::codecWriteBytes(const void* buffer, int length)
{
    return m_Codec->writeBytes(buffer, length);
}

} // namespace Orvik::Document::FileFormat
