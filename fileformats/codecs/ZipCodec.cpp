#include "fileformats/codecs/ZipCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

ZipCodec::ZipCodec(BaseReadWrite* stream) : BaseCodec(stream)
{
    std::memset(m_Buffer, 0, sizeof m_Buffer);
    std::memset(&m_Zstream, 0, sizeof m_Zstream);
}

ZipCodec::~ZipCodec()
{
    try {
        endStream();
    } catch (...) {
        // A failed write cannot be reported from here; the file is dropped.
        if (m_State == DeflateFresh || m_State == Deflating)
            deflateEnd(&m_Zstream);
    }
}

void ZipCodec::throwZlib()
{
    throw FileFormatError(QString::fromLatin1(m_Zstream.msg ? m_Zstream.msg : ""));
}

void ZipCodec::giveBackInput()
{
    // Last byte first, so the stream stands right after the consumed data.
    for (uInt i = m_Zstream.avail_in; i > 0; --i)
        m_pStream->ungetByte(m_Zstream.next_in[i - 1]);
    m_Zstream.avail_in = 0;
}

int ZipCodec::endStream()
{
    int written = 0;
    if (m_State == DeflateFresh || m_State == Deflating) {
        int result = Z_OK;
        do {
            m_Zstream.next_in = nullptr;
            m_Zstream.avail_in = 0;
            m_Zstream.next_out = m_Buffer;
            m_Zstream.avail_out = sizeof m_Buffer;
            result = deflate(&m_Zstream, Z_FINISH);
            if (result != Z_OK && result != Z_STREAM_END)
                throwZlib();
            const int filled = int(sizeof m_Buffer - m_Zstream.avail_out);
            if (filled > 0)
                written += m_pStream->writeBytes(m_Buffer, filled);
        } while (result != Z_STREAM_END);
        deflateEnd(&m_Zstream);
    } else if (m_State != Idle) {
        giveBackInput();
        inflateEnd(&m_Zstream);
    }
    m_State = Idle;
    return written;
}

int ZipCodec::finish()
{
    return endStream();
}

int ZipCodec::inflateBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_State == DeflateFresh || m_State == Deflating)
        endStream();
    if (m_State == Idle) {
        std::memset(&m_Zstream, 0, sizeof m_Zstream);
        if (inflateInit(&m_Zstream) != Z_OK)
            throwZlib();
        m_State = InflateFresh;
    }
    if (m_State == Inflated)
        return 0;
    m_Zstream.next_out = static_cast<Bytef*>(buffer);
    m_Zstream.avail_out = uInt(length);
    int result = Z_OK;
    do {
        if (m_Zstream.avail_in == 0) {
            const int got = m_pStream->readBytes(m_Buffer, int(sizeof m_Buffer));
            if (got < 0)
                throwZlib();
            if (m_State != Inflating) {
                if (got == 0)
                    return 0;
                m_State = Inflating;
            }
            m_Zstream.next_in = m_Buffer;
            m_Zstream.avail_in = uInt(got);
        }
        result = inflate(&m_Zstream, Z_SYNC_FLUSH);
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR)
            throwZlib();
        if (result == Z_BUF_ERROR)
            return 0;
    } while (m_Zstream.avail_out > 0 && result != Z_STREAM_END);
    if (result == Z_STREAM_END) {
        m_State = Inflated;
        giveBackInput();
    }
    return length - int(m_Zstream.avail_out);
}

int ZipCodec::deflateBytes(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_State != Idle && m_State != DeflateFresh && m_State != Deflating)
        endStream();
    if (m_State == Idle) {
        std::memset(&m_Zstream, 0, sizeof m_Zstream);
        if (deflateInit(&m_Zstream, Z_DEFAULT_COMPRESSION) != Z_OK)
            throwZlib();
        m_State = DeflateFresh;
    }
    int written = 0;
    m_Zstream.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_Zstream.avail_in = uInt(length);
    for (;;) {
        m_Zstream.next_out = m_Buffer;
        m_Zstream.avail_out = sizeof m_Buffer;
        if (deflate(&m_Zstream, Z_NO_FLUSH) != Z_OK)
            throwZlib();
        if (m_Zstream.avail_out != 0)
            break;
        written += m_pStream->writeBytes(m_Buffer, int(sizeof m_Buffer));
    }
    const int filled = int(sizeof m_Buffer - m_Zstream.avail_out);
    if (filled > 0)
        written += m_pStream->writeBytes(m_Buffer, filled);
    m_State = Deflating;
    return written;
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
        const std::uint16_t d = std::uint16_t(items[i] - previous);
        previous = items[i];
        m_ShortScratch[size_t(i)] = m_pStream->bigEndian() ? Support::swapped16(d) : d;
    }
    return deflateBytes(m_ShortScratch.data(), count * 2);
}

int ZipPredCodec::readArray(std::int16_t* items, int count)
{
    const int got = ZipCodec::readArray(items, count);
    auto* v = reinterpret_cast<std::uint16_t*>(items);
    for (int i = 1; i < got; ++i)
        v[i] = std::uint16_t(v[i - 1] + v[i]);
    return got;
}

int ZipPredCodec::writeArray(const float* items, int count)
{
    if (Support::byteLength(count, 4) <= 0)
        return 0;
    m_ByteScratch.resize(size_t(count));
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
        std::fill(m_ByteScratch.begin(), m_ByteScratch.end(), 0);
        got = inflateBytes(m_ByteScratch.data(), count);
        for (int i = 0; i < count; ++i) {
            sum = std::uint8_t(sum + m_ByteScratch[size_t(i)]);
            items[i] = (items[i] << 8) | sum;
        }
    }
    return got;
}

} // namespace Orvik::Document::FileFormat::Codecs
