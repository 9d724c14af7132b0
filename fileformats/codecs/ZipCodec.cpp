/*
 * Deflates and inflates channel data, either as it is or with delta prediction around it. The
 * plain codec sends bytes and items through one zlib pump. The prediction codec takes differences
 * before deflating and sums them up after inflating, and it reaches the same pump through the
 * protected inflateBytes and deflateBytes. Deltas start from 0 in each call, so a row has to be
 * read with the same call lengths it was written with.
 */
#include "fileformats/codecs/ZipCodec.h"

#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

ZipCodec::ZipCodec(BaseReadWrite* stream) : BaseCodec(stream), m_Zlib(stream) {}

ZipCodec::~ZipCodec()
{
    try {
        // Completes an open deflate, or gives unread input back, for a codec destroyed without
        // finish.
        m_Zlib.end(true);
    } catch (...) {
        // A failed write cannot be reported from here; the file is dropped.
        m_Zlib.abandon();
    }
}

int ZipCodec::finish()
{
    // After writing this puts out the tail of the zlib stream and returns its byte count. After
    // reading it returns 0 and gives back the input read ahead, so the stream stands right behind
    // the consumed data.
    return m_Zlib.end(true);
}

int ZipCodec::inflateBytes(void* buffer, int length)
{
    // Expects the zlib header, and holds at the end of the data: further reads give 0 until finish
    // instead of opening a new zlib stream.
    return m_Zlib.inflateBytes(buffer, length, {false, true});
}

int ZipCodec::deflateBytes(const void* buffer, int length)
{
    return m_Zlib.deflateBytes(buffer, length, Z_DEFAULT_COMPRESSION);
}

int ZipCodec::readBytes(void* buffer, int length)
{
    return inflateBytes(buffer, length);
}

int ZipCodec::writeBytes(const void* buffer, int length)
{
    return deflateBytes(buffer, length);
}

int ZipCodec::readArray(std::uint32_t* items, int count)
{
    // Calls inflateBytes and not the virtual readBytes, because ZipPredCodec overrides that one
    // and would sum byte deltas under its own item deltas.
    return Support::readItemsThrough(m_pStream, items, count, 4,
                                     [this](void* b, int n) { return inflateBytes(b, n); });
}

int ZipCodec::readArray(std::int16_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 2,
                                     [this](void* b, int n) { return inflateBytes(b, n); });
}

int ZipCodec::writeArray(const float* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 4, m_ByteScratch,
                                      [this](const void* b, int n) { return deflateBytes(b, n); });
}

int ZipCodec::writeArray(const std::uint16_t* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 2, m_ByteScratch,
                                      [this](const void* b, int n) { return deflateBytes(b, n); });
}

// Bytes 10, 12, 11 are stored as 10, 2, 255; the differences wrap modulo 256 and readBytes wraps
// back the same way.
int ZipPredCodec::writeBytes(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    const auto* b = static_cast<const std::uint8_t*>(buffer);
    m_ByteScratch.resize(size_t(length));
    std::uint8_t previous = 0;
    for (int i = 0; i < length; ++i) {
        m_ByteScratch[size_t(i)] = std::uint8_t(b[i] - previous);
        previous = b[i];
    }
    return deflateBytes(m_ByteScratch.data(), length);
}

int ZipPredCodec::readBytes(void* buffer, int length)
{
    const int got = inflateBytes(buffer, length);
    // The sums run over what arrived; the rest of the buffer is not data.
    auto* b = static_cast<std::uint8_t*>(buffer);
    for (int i = 1; i < got; ++i)
        b[i] = std::uint8_t(b[i - 1] + b[i]);
    return got;
}

int ZipPredCodec::writeArray(const std::uint16_t* items, int count)
{
    if (Support::byteLength(count, 2) <= 0)
        return 0;
    m_ShortScratch.resize(size_t(count));
    std::uint16_t previous = 0;
    for (int i = 0; i < count; ++i) {
        // The difference is taken on the numeric values and swapped afterwards. Items 0x00FF and
        // 0x0101 differ by 0x0002; swapping them first would give another difference.
        const std::uint16_t d = std::uint16_t(items[i] - previous);
        previous = items[i];
        m_ShortScratch[size_t(i)] = m_pStream->bigEndian() ? Support::swapped16(d) : d;
    }
    return deflateBytes(m_ShortScratch.data(), count * 2);
}

int ZipPredCodec::readArray(std::int16_t* items, int count)
{
    const int got = ZipCodec::readArray(items, count);
    // Summed as unsigned so that the wrap modulo 65536 is well defined; the base class has already
    // dealt with the byte order.
    auto* v = reinterpret_cast<std::uint16_t*>(items);
    for (int i = 1; i < got; ++i)
        v[i] = std::uint16_t(v[i - 1] + v[i]);
    return got;
}

// Writes the top bytes of all items, then the next lower ones, and so on. Shifting the bits makes
// the plane order independent of the machine's byte order. A single 1.0f, 0x3F800000, gives the
// deltas 3F, 41, 80, 00.
int ZipPredCodec::writeArray(const float* items, int count)
{
    if (Support::byteLength(count, 4) <= 0)
        return 0;
    m_ByteScratch.resize(size_t(count));
    // Not reset between planes: the first byte of a plane is coded against the last byte of the
    // plane before, and readArray carries its sum across in the same way.
    std::uint8_t previous = 0;
    int written = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const int shift = 24 - 8 * plane;
        for (int i = 0; i < count; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, items + i, 4);
            const auto byte = std::uint8_t(bits >> shift);
            m_ByteScratch[size_t(i)] = std::uint8_t(byte - previous);
            previous = byte;
        }
        written += deflateBytes(m_ByteScratch.data(), count);
    }
    return written;
}

int ZipPredCodec::readArray(std::uint32_t* items, int count)
{
    if (Support::byteLength(count, 4) <= 0)
        return 0;
    // Planes that come short leave zeros behind, never stale bytes.
    m_ByteScratch.assign(size_t(count), 0);
    std::memset(items, 0, size_t(count) * 4);
    std::uint8_t sum = 0;
    int got = 0;
    for (int plane = 0; plane < 4; ++plane) {
        // A short inflate leaves part of the scratch unwritten, and the deltas of the plane before
        // would otherwise be added again.
        std::fill(m_ByteScratch.begin(), m_ByteScratch.end(), 0);
        got = inflateBytes(m_ByteScratch.data(), count);
        for (int i = 0; i < count; ++i) {
            sum = std::uint8_t(sum + m_ByteScratch[size_t(i)]);
            // Each plane pushes the earlier ones up by 8 bits, so after four the first plane is
            // the top byte.
            items[i] = (items[i] << 8) | sum;
        }
    }
    return got;
}

} // namespace Orvik::Document::FileFormat::Codecs
