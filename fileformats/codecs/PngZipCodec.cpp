#include "fileformats/codecs/PngZipCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

inline std::uint8_t paethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pc < pb ? c : b);
}

float histogramEntropy(const std::uint32_t (&histogram)[256], int length)
{
    const float total = float(length + 1);
    float h = 0.0f;
    for (std::uint32_t count : histogram)
        if (count) {
            const float q = float(count) / total;
            h -= q * std::log(q);
        }
    return h;
}

} // namespace

PngZipCodec::PngZipCodec(BaseReadWrite* stream, int unit, bool rawDeflate, int level)
    : BaseCodec(stream), m_Unit(unit), m_RawDeflate(rawDeflate), m_Level(level)
{
    std::memset(m_Buffer, 0, sizeof m_Buffer);
    std::memset(&m_Zstream, 0, sizeof m_Zstream);
}

PngZipCodec::~PngZipCodec()
{
    try {
        endStream();
    } catch (...) {
        // A destructor cannot report a failed write; the file is discarded.
        if (m_State == DeflateFresh || m_State == Deflating)
            deflateEnd(&m_Zstream);
    }
}

void PngZipCodec::reset()
{
    m_PreviousRow.clear();
}

void PngZipCodec::throwZlib()
{
    throw FileFormatError(QString::fromLatin1(m_Zstream.msg ? m_Zstream.msg : ""));
}

int PngZipCodec::chooseFilter(const std::uint8_t* x, int length, int u, const std::vector<std::uint8_t>& previous,
                              std::vector<std::uint8_t> (&filtered)[5])
{
    const bool hasPrevious = !previous.empty() && previous.size() >= size_t(length);
    const int candidates = hasPrevious ? 5 : 2;
    std::uint32_t histogram[5][256] = {};
    for (int t = 0; t < candidates; ++t) {
        if (filtered[t].size() < size_t(length) + 1)
            filtered[t].resize(size_t(length) + 1);
        filtered[t][0] = std::uint8_t(t);
    }
    std::uint8_t* out[5];
    for (int t = 0; t < candidates; ++t)
        out[t] = filtered[t].data() + 1;
    const std::uint8_t* p = hasPrevious ? previous.data() : nullptr;
    for (int i = 0; i < length; ++i) {
        const int a = i >= u ? x[i - u] : 0;
        const std::uint8_t v[5] = {
            x[i],
            std::uint8_t(x[i] - a),
            hasPrevious ? std::uint8_t(x[i] - p[i]) : std::uint8_t(0),
            hasPrevious ? std::uint8_t(x[i] - ((a + p[i]) >> 1)) : std::uint8_t(0),
            hasPrevious ? std::uint8_t(x[i] - paethPredictor(a, p[i], i >= u ? p[i - u] : 0)) : std::uint8_t(0),
        };
        for (int t = 0; t < candidates; ++t) {
            out[t][i] = v[t];
            ++histogram[t][v[t]];
        }
    }
    int best = 0;
    float bestEntropy = histogramEntropy(histogram[0], length);
    for (int t = 1; t < candidates; ++t) {
        const float h = histogramEntropy(histogram[t], length);
        if (h < bestEntropy) { // ties keep the lower type
            best = t;
            bestEntropy = h;
        }
    }
    return best;
}

int PngZipCodec::filterAndDeflate(const std::uint8_t* row, int length, int u)
{
    if (length <= 0)
        return 0;
    const int type = chooseFilter(row, length, std::max(u, 1), m_PreviousRow, m_Filtered);
    m_PreviousRow.assign(row, row + length);
    return deflateRow(m_Filtered[type].data(), length + 1);
}

int PngZipCodec::deflateRow(const std::uint8_t* data, int length)
{
    if (m_State == Idle) {
        std::memset(&m_Zstream, 0, sizeof m_Zstream);
        if (deflateInit(&m_Zstream, m_Level) != Z_OK)
            throwZlib();
        m_State = DeflateFresh;
    }
    int written = 0;
    m_Zstream.next_in = const_cast<Bytef*>(data);
    m_Zstream.avail_in = uInt(length);
    m_Zstream.next_out = m_Buffer;
    m_Zstream.avail_out = sizeof m_Buffer;
    while (m_Zstream.avail_in > 0) {
        if (deflate(&m_Zstream, Z_NO_FLUSH) != Z_OK)
            throwZlib();
        if (m_Zstream.avail_out == 0) {
            written += m_pStream->writeBytes(m_Buffer, int(sizeof m_Buffer));
            m_Zstream.next_out = m_Buffer;
            m_Zstream.avail_out = sizeof m_Buffer;
        }
    }
    const int pending = int(sizeof m_Buffer - m_Zstream.avail_out);
    if (pending > 0)
        written += m_pStream->writeBytes(m_Buffer, pending);
    m_State = Deflating;
    return written;
}

int PngZipCodec::endStream()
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
    } else if (m_State == InflateFresh || m_State == Inflating) {
        inflateEnd(&m_Zstream);
    }
    m_State = Idle;
    return written;
}

int PngZipCodec::finish()
{
    return endStream();
}

int PngZipCodec::writeBytes(const void* buffer, int length)
{
    return filterAndDeflate(static_cast<const std::uint8_t*>(buffer), length, m_Unit);
}

int PngZipCodec::writeArray(const std::uint16_t* items, int count)
{
    const int length = Support::byteLength(count, 2);
    if (length <= 0)
        return 0;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(items);
    m_ByteScratch.assign(raw, raw + length);
    if (m_pStream->bigEndian())
        Support::swapItems(m_ByteScratch.data(), count, 2);
    return filterAndDeflate(m_ByteScratch.data(), length, 2 * m_Unit);
}

int PngZipCodec::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_State == Idle) {
        std::memset(&m_Zstream, 0, sizeof m_Zstream);
        const int result = m_RawDeflate ? inflateInit2(&m_Zstream, -15) : inflateInit(&m_Zstream);
        if (result != Z_OK)
            throwZlib();
        m_State = InflateFresh;
    }
    m_Zstream.next_out = static_cast<Bytef*>(buffer);
    m_Zstream.avail_out = uInt(length);
    int result = Z_OK;
    do {
        if (m_Zstream.avail_in == 0) {
            const int got = m_pStream->readBytes(m_Buffer, int(sizeof m_Buffer));
            if (got < 0) {
                inflateEnd(&m_Zstream);
                m_State = Idle;
                throwZlib();
            }
            if (m_State == InflateFresh) {
                if (got == 0)
                    return 0;
                m_State = Inflating;
            }
            m_Zstream.next_in = m_Buffer;
            m_Zstream.avail_in = uInt(got);
        }
        result = inflate(&m_Zstream, Z_SYNC_FLUSH);
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
            const QString message = QString::fromLatin1(m_Zstream.msg ? m_Zstream.msg : "");
            inflateEnd(&m_Zstream);
            m_State = Idle;
            throw FileFormatError(message);
        }
        if (result == Z_BUF_ERROR) {
            inflateEnd(&m_Zstream);
            m_State = Idle;
            return 0;
        }
    } while (m_Zstream.avail_out > 0 && result != Z_STREAM_END);
    const int produced = length - int(m_Zstream.avail_out);
    if (result == Z_STREAM_END) {
        inflateEnd(&m_Zstream);
        m_State = Idle;
    }
    return produced;
}

} // namespace Orvik::Document::FileFormat::Codecs
