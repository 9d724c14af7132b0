/*
 * Turns image rows into PNG image data and inflates such data back. Both write calls end in
 * filterAndDeflate, which lets chooseFilter try the PNG filters on the row, keeps the unfiltered
 * row for the next call and passes the winner to the zlib pump. The rows of an image therefore
 * have to arrive in order, with reset before the first and finish after the last. Reading goes
 * straight to the pump and leaves the filter bytes in place.
 */
#include "fileformats/codecs/PngZipCodec.h"

#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// Picks whichever of left, above and upper left lies nearest to a + b - c, with ties going to a,
// then b. For a=10, b=20, c=12 the distances are 8, 2 and 6, so the result is 20.
inline std::uint8_t paethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pc < pb ? c : b);
}

// Uses the natural logarithm; the unit does not matter because the results are only compared with
// each other. Zero counts are skipped, since the logarithm of 0 would spoil the sum.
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
    : BaseCodec(stream), m_Unit(unit), m_RawDeflate(rawDeflate), m_Level(level), m_Zlib(stream)
{
}

PngZipCodec::~PngZipCodec()
{
    try {
        m_Zlib.end(false);
    } catch (...) {
        // A destructor cannot report a failed write; the file is discarded.
        m_Zlib.abandon();
    }
}

void PngZipCodec::reset()
{
    // An empty previous row limits chooseFilter to types 0 and 1, so the new image never refers to
    // the last row of the one before.
    m_PreviousRow.clear();
}

int PngZipCodec::chooseFilter(const std::uint8_t* x, int length, int u, const std::vector<std::uint8_t>& previous,
                              std::vector<std::uint8_t> (&filtered)[5])
{
    const bool hasPrevious = !previous.empty() && previous.size() >= size_t(length);
    const int candidates = hasPrevious ? 5 : 2;
    std::uint32_t histogram[5][256] = {};
    for (int t = 0; t < candidates; ++t) {
        // The buffers only grow and may be longer than the current row, so callers must take
        // length + 1 bytes and not the vector's size.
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
        // The differences wrap modulo 256, as PNG filters do. The average is taken in int, so
        // a=200 and p=100 give 150 without overflow.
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
    // A distance of at least 1 keeps x[i - u] on a byte before x[i].
    const int type = chooseFilter(row, length, std::max(u, 1), m_PreviousRow, m_Filtered);
    // Stored only after the choice, which still needs the row before, and stored unfiltered
    // because PNG filters predict from the original bytes.
    m_PreviousRow.assign(row, row + length);
    return m_Zlib.deflateBytes(m_Filtered[type].data(), length + 1, m_Level);
}

int PngZipCodec::finish()
{
    return m_Zlib.end(false);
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
    // Swapped in the copy, so the caller's samples stay as they are, and before filtering, because
    // the filters work on the bytes in file order.
    if (m_pStream->bigEndian())
        Support::swapItems(m_ByteScratch.data(), count, 2);
    return filterAndDeflate(m_ByteScratch.data(), length, 2 * m_Unit);
}

int PngZipCodec::readBytes(void* buffer, int length)
{
    return m_Zlib.inflateBytes(buffer, length, {m_RawDeflate, false});
}

} // namespace Orvik::Document::FileFormat::Codecs
