/*
 * Deflates and inflates one zlib stream per call, for raw bytes and for typed items. The typed
 * overloads of OrvikZipCodec fix the byte order and then go through the virtual writeBytes and
 * readBytes, which do all the zlib work. OrvikZipPredCodec checks the count first: 4096 items go
 * through m_Tile behind a leading byte, other counts go to the base class. Reader and writer must
 * therefore agree on item type and count. The I/O, swap and tile buffers are members reused by
 * each call, so a codec object cannot run two calls at once.
 */
#include "fileformats/codecs/OrvikCodecs.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"

#include <QLoggingCategory>
#include <QString>

#include <zlib.h>

#include <climits>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// zlib's own words ("invalid distance too far back") tell the user nothing:
// they go to the log, the user reads that the file is damaged.
[[noreturn]] void throwZlibError(const z_stream& z, int result)
{
    // zlib may leave msg null, in which case zError supplies a text for the code.
    qCWarning(fileFormatLog()) << "zlib:" << (z.msg ? z.msg : zError(result)) << "code" << result;
    throwFileFormatError("Damaged file!");
}

// Ends the zlib stream on every way out, exceptions from the device included.
struct InflateGuard {
    // Refers to the caller's z_stream, which must be declared before the guard so that it outlives
    // it.
    z_stream& z;
    ~InflateGuard() { inflateEnd(&z); }
};
struct DeflateGuard {
    z_stream& z;
    ~DeflateGuard() { deflateEnd(&z); }
};

// Whole items of one width that fit one call; a larger request is cut to it.
int byteLength(int count, int width)
{
    if (count <= 0)
        return 0;
    // Dividing first avoids overflow in the product: with width 8 the limit is 268435455 items, or
    // 2147483640 bytes.
    return count > INT_MAX / width ? (INT_MAX / width) * width : count * width;
}

template <class T> T swapped(T v)
{
    // Moves the lowest byte of v to the low end of out each round: 0x1234 gives 0x34, then 0x3412.
    T out = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) {
        out = T((out << 8) | (v & 0xFF));
        v = T(v >> 8);
    }
    return out;
}

template <class T> void swapInPlace(T* items, int count)
{
    for (int i = 0; i < count; ++i)
        items[i] = swapped(items[i]);
}

// The values as their raw bits, swapped into a reused buffer when the
// stream is big-endian; the caller's own memory otherwise.
template <class Bits, class T>
const void* inStreamOrder(const T* items, int count, bool bigEndian, std::vector<Bits>& store)
{
    static_assert(sizeof(Bits) == sizeof(T), "bit image of the item");
    // The swap depends on the stream's order alone, so the host is taken to be little-endian. A
    // pointer into store holds only until the next call that uses the same store.
    if (!bigEndian || count <= 0)
        return items;
    store.resize(std::size_t(count));
    std::memcpy(store.data(), items, std::size_t(count) * sizeof(T));
    swapInPlace(store.data(), count);
    return store.data();
}

template <class Bits> int itemsRead(int produced, void* items, bool bigEndian)
{
    if (produced <= 0)
        return produced;
    // A trailing partial item is not counted: 10 bytes of 4-byte items give 2, and the last 2
    // bytes stay unswapped.
    const int n = produced / int(sizeof(Bits));
    if (bigEndian) {
        // Byte-wise through a copy: the caller's items need not be aligned for Bits.
        auto* bytes = static_cast<std::uint8_t*>(items);
        for (int i = 0; i < n; ++i) {
            Bits v;
            std::memcpy(&v, bytes + std::size_t(i) * sizeof(Bits), sizeof(Bits));
            v = swapped(v);
            std::memcpy(bytes + std::size_t(i) * sizeof(Bits), &v, sizeof(Bits));
        }
    }
    return n;
}

} // namespace

OrvikZipCodec::OrvikZipCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

int OrvikZipCodec::writeBytes(const void* buffer, int length)
{
    z_stream z{};
    // 15 window bits select the zlib wrapper with header and checksum, which is what the matching
    // inflateInit2 in readBytes expects.
    int result = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK)
        throwZlibError(z, result);
    // Created only after a successful init, so deflateEnd never sees a stream that was not set up.
    DeflateGuard guard{z};
    z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    z.avail_in = uInt(length > 0 ? length : 0);
    // All input is present from the start, so Z_FINISH is passed each time and Z_OK means that the
    // output buffer was too small. 600 compressed bytes leave as 256, 256 and, after the loop, 88.
    for (;;) {
        z.next_out = m_IoBuffer;
        z.avail_out = sizeof m_IoBuffer;
        result = deflate(&z, Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            throwZlibError(z, result);
        if (z.avail_out != 0)
            break;
        m_pStream->writeBytes(m_IoBuffer, int(sizeof m_IoBuffer));
    }
    // Z_STREAM_END can come with a completely full buffer, so this may be anything up to 256
    // bytes.
    const int pending = int(sizeof m_IoBuffer - z.avail_out);
    if (pending > 0)
        m_pStream->writeBytes(m_IoBuffer, pending);
    return int(z.total_out);
}

int OrvikZipCodec::readBytes(void* buffer, int length)
{
    z_stream z{};
    int result = inflateInit2(&z, 15);
    if (result != Z_OK)
        throwZlibError(z, result);
    InflateGuard guard{z};
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = uInt(length > 0 ? length : 0);
    // Once the caller's room is full the rest of the stream goes here: a
    // stream that still has output then holds more than its unit can.
    std::uint8_t overflow = 0;
    // A length of 0 starts out full, so an empty zlib stream is still consumed and accepted.
    bool full = z.avail_out == 0;
    for (;;) {
        if (z.avail_in == 0) {
            const int got = m_pStream->readBytes(m_IoBuffer, int(sizeof m_IoBuffer));
            if (got < 0)
                throwFileFormatError("Read error!");
            // The data ended before the zlib stream did: no exception, the caller sees a count
            // shorter than it asked for.
            if (got == 0)
                break;
            z.next_in = m_IoBuffer;
            z.avail_in = uInt(got);
        }
        // Inflating goes on after the caller's buffer is full, because the end marker and checksum
        // may still be unread and the next tile starts behind them. One spare byte is enough to
        // notice surplus output.
        if (full) {
            z.next_out = &overflow;
            z.avail_out = 1;
        }
        result = inflate(&z, Z_SYNC_FLUSH);
        if (full && z.avail_out == 0)
            throwFileFormatError("Damaged file!");
        if (result == Z_STREAM_END)
            break;
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
            throwZlibError(z, result);
        // Set after the overflow test above, so that filling the caller's buffer exactly is not
        // taken for surplus.
        full = full || z.avail_out == 0;
    }
    // Hand back what was read past the stream's end, last byte first.
    for (uInt i = z.avail_in; i > 0; --i)
        m_pStream->ungetByte(z.next_in[i - 1]);
    return int(length > 0 ? z.total_out : 0);
}

int OrvikZipCodec::writeArray(const double* items, int count)
{
    // writeBytes is virtual: in an OrvikZipPredCodec, 512 doubles make 4096 bytes and so take its
    // byte tile form, leading byte included. readArray goes through the virtual readBytes in the
    // same way, so both sides match.
    return writeBytes(inStreamOrder(items, count, m_pStream->bigEndian(), m_Swapped64), byteLength(count, 8));
}

int OrvikZipCodec::writeArray(const float* items, int count)
{
    return writeBytes(inStreamOrder(items, count, m_pStream->bigEndian(), m_Swapped32), byteLength(count, 4));
}

int OrvikZipCodec::writeArray(const std::uint16_t* items, int count)
{
    return writeBytes(inStreamOrder(items, count, m_pStream->bigEndian(), m_Swapped16), byteLength(count, 2));
}

int OrvikZipCodec::readArray(std::uint64_t* items, int count)
{
    return itemsRead<std::uint64_t>(readBytes(items, byteLength(count, 8)), items, m_pStream->bigEndian());
}

int OrvikZipCodec::readArray(std::uint32_t* items, int count)
{
    return itemsRead<std::uint32_t>(readBytes(items, byteLength(count, 4)), items, m_pStream->bigEndian());
}

int OrvikZipCodec::readArray(std::int16_t* items, int count)
{
    return itemsRead<std::uint16_t>(readBytes(items, byteLength(count, 2)), items, m_pStream->bigEndian());
}

// --- tile form -------------------------------------------------------------

namespace {
constexpr int kTileItems = 4096;
}

template <class T> int OrvikZipPredCodec::writeTile(const T* items, int count)
{
    (void)count;
    // The size comes from the constant, so items must hold 4096 values; the wrappers below call
    // this for that count alone.
    const std::size_t bytes = kTileItems * sizeof(T);
    m_Tile.resize(1 + bytes);
    m_Tile[0] = 0;
    std::memcpy(m_Tile.data() + 1, items, bytes);
    // Used here for its in-place swap, on the copy, so the caller's items stay unchanged. The
    // values start at offset 1 and are unaligned, which its byte-wise access allows.
    if (m_pStream->bigEndian() && sizeof(T) > 1)
        itemsRead<T>(int(bytes), m_Tile.data() + 1, true);
    return OrvikZipCodec::writeBytes(m_Tile.data(), int(m_Tile.size()));
}

template <class T> int OrvikZipPredCodec::readTile(T* items, int count)
{
    (void)count;
    // The extra byte is part of the limit: a stream longer than 1 + 4096 items makes readBytes
    // throw.
    m_Tile.resize(1 + kTileItems * sizeof(T));
    const int produced = OrvikZipCodec::readBytes(m_Tile.data(), int(m_Tile.size()));
    if (produced <= 0)
        return produced;
    // The mode byte is never examined.
    const int n = (produced - 1) / int(sizeof(T));
    // Whole items only are copied; a cut stream leaves the rest of the caller's buffer as it was.
    std::memcpy(items, m_Tile.data() + 1, std::size_t(n) * sizeof(T));
    if (sizeof(T) > 1)
        itemsRead<T>(n * int(sizeof(T)), items, m_pStream->bigEndian());
    return n;
}

int OrvikZipPredCodec::readArray(std::uint64_t* items, int count)
{
    // The count alone selects the form, nothing in the stream is consulted. A tile of 4096 floats
    // is 16385 bytes inflated, so reading it as 16384 plain bytes ends in "Damaged file!".
    return count == kTileItems ? readTile(items, count) : OrvikZipCodec::readArray(items, count);
}

int OrvikZipPredCodec::readArray(std::uint32_t* items, int count)
{
    return count == kTileItems ? readTile(items, count) : OrvikZipCodec::readArray(items, count);
}

int OrvikZipPredCodec::readArray(std::int16_t* items, int count)
{
    return count == kTileItems ? readTile(reinterpret_cast<std::uint16_t*>(items), count)
                               : OrvikZipCodec::readArray(items, count);
}

int OrvikZipPredCodec::readBytes(void* buffer, int length)
{
    // Here the length is in bytes, so this tile form holds 8-bit items.
    return length == kTileItems ? readTile(static_cast<std::uint8_t*>(buffer), length)
                                : OrvikZipCodec::readBytes(buffer, length);
}

int OrvikZipPredCodec::writeArray(const double* items, int count)
{
    return count == kTileItems ? writeTile(reinterpret_cast<const std::uint64_t*>(items), count)
                               : OrvikZipCodec::writeArray(items, count);
}

int OrvikZipPredCodec::writeArray(const float* items, int count)
{
    return count == kTileItems ? writeTile(reinterpret_cast<const std::uint32_t*>(items), count)
                               : OrvikZipCodec::writeArray(items, count);
}

int OrvikZipPredCodec::writeArray(const std::uint16_t* items, int count)
{
    return count == kTileItems ? writeTile(items, count) : OrvikZipCodec::writeArray(items, count);
}

int OrvikZipPredCodec::writeBytes(const void* buffer, int length)
{
    return length == kTileItems ? writeTile(static_cast<const std::uint8_t*>(buffer), length)
                                : OrvikZipCodec::writeBytes(buffer, length);
}

} // namespace Orvik::Document::FileFormat::Codecs
