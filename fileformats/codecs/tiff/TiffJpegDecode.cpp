// Entropy decoding, inverse transform and bands of the TIFF JPEG decoder.
#include "fileformats/codecs/tiff/TiffJpegCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/DctBasis.h"
#include "fileformats/codecs/tiff/HuffmanTreeData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// Natural (row-major) position of each zig-zag index.
constexpr std::uint8_t kZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// out = T x F x T^T with T the inverse basis, in two passes of rows.
void inverseTransform(const float* f, float* out)
{
    const auto& t = dctInverseBasis;
    float tmp[8][8];
    for (int v = 0; v < 8; ++v) {
        float row[8] = {};
        for (int u = 0; u < 8; ++u) {
            const float c = f[v * 8 + u];
            if (c == 0.0f)
                continue;
            for (int x = 0; x < 8; ++x)
                row[x] += c * t[x][u];
        }
        std::memcpy(tmp[v], row, sizeof row);
    }
    for (int y = 0; y < 8; ++y) {
        float row[8] = {};
        for (int v = 0; v < 8; ++v) {
            const float c = t[y][v];
            for (int x = 0; x < 8; ++x)
                row[x] += c * tmp[v][x];
        }
        std::memcpy(out + y * 8, row, sizeof row);
    }
}

std::int32_t extend(std::uint32_t v, int s)
{
    if (s == 0)
        return 0;
    return (v >> (s - 1)) & 1 ? std::int32_t(v) : std::int32_t(v) - (1 << s) + 1;
}

} // namespace

std::uint8_t TiffJpegCodec::entropyByte()
{
    // After EOI the data has ended: zero bits from here on.
    if (m_EndOfImage)
        return 0;
    for (;;) {
        // Strips written without EOI (ours among them) end with the data:
        // the look-ahead of the last symbols reads a few zero bytes there;
        // a strip that needs more is cut short.
        std::uint8_t raw = 0;
        if (!m_Input.tryNext(raw)) {
            if (++m_PaddingBytes > kMaxPaddingBytes)
                throwFileFormatError("Read error!");
            return 0;
        }
        const std::uint8_t b = raw;
        if (b != 0xFF)
            return b;
        const std::uint8_t c = m_Input.next();
        if (c == 0xD9) {
            m_EndOfImage = true;
            return 0;
        }
        if (c < 0xD0 || c > 0xD7)
            return 0xFF;
    }
}

std::uint32_t TiffJpegCodec::receive(int k)
{
    while (m_BitCount < k) {
        m_BitBuffer = (m_BitBuffer << 8) | entropyByte();
        m_BitCount += 8;
    }
    m_BitCount -= k;
    return (m_BitBuffer >> m_BitCount) & ((1u << k) - 1);
}

int TiffJpegCodec::decodeSymbol(const HuffmanTreeData& table)
{
    if (m_BitCount < 8) {
        m_BitBuffer = (m_BitBuffer << 8) | entropyByte();
        m_BitCount += 8;
    }
    const auto& e = table.entry(int((m_BitBuffer >> (m_BitCount - 8)) & 0xFF));
    if (e.length) {
        m_BitCount -= e.length;
        return e.symbol;
    }
    m_BitCount -= 8;
    int node = e.node;
    while (node >= 0 && !HuffmanTreeData::isLeaf(table.node(node))) {
        if (m_BitCount == 0) {
            m_BitBuffer = (m_BitBuffer << 8) | entropyByte();
            m_BitCount = 8;
        }
        --m_BitCount;
        node = table.node(node).child[(m_BitBuffer >> m_BitCount) & 1];
    }
    return node < 0 ? 0 : table.node(node).symbol;
}

void TiffJpegCodec::decodeBlock(int component, float* out)
{
    const auto c = std::size_t(component);
    const HuffmanTreeData* dc = m_DcTables[std::size_t(m_DcIndex[c] & 0x0F)].get();
    const HuffmanTreeData* ac = m_AcTables[std::size_t(m_AcIndex[c] & 0x0F)].get();
    if (!dc || dc->empty())
        throwFileFormatError("Damaged file!");
    std::int32_t coefficients[64] = {};
    const int s = decodeSymbol(*dc);
    if (s > 16)
        throwFileFormatError("Damaged file!");
    m_DcPredictors[c] = std::int16_t(m_DcPredictors[c] + extend(s ? receive(s) : 0, s));
    coefficients[0] = m_DcPredictors[c];
    if (!ac || ac->empty())
        throwFileFormatError("Damaged file!");
    bool acZero = true;
    for (int k = 1; k <= 63; ++k) {
        const int rs = decodeSymbol(*ac);
        if (rs == 0)
            break;
        k = std::min(k + (rs >> 4), 63);
        const int size = rs & 15;
        coefficients[k] = extend(size ? receive(size) : 0, size);
        acZero = acZero && coefficients[k] == 0;
    }
    const auto& q = m_QuantTables[std::size_t(m_QuantIndex[c])];
    if (acZero) {
        // Only the DC term: every sample is the same product.
        const float t0 = dctInverseBasis[0][0];
        const float value = t0 * (float(coefficients[0]) * float(q[0])) * t0;
        std::fill(out, out + 64, value);
        return;
    }
    float f[64];
    for (int z = 0; z < 64; ++z)
        f[kZigZag[z]] = float(coefficients[z]) * float(q[std::size_t(z)]);
    inverseTransform(f, out);
}

void TiffJpegCodec::decodeMcu(std::uint8_t* const* rows, std::size_t column)
{
    const int components = m_Samples;
    for (int c = 0; c < components; ++c) {
        const int blocks = m_HSampling[std::size_t(c)] * m_VSampling[std::size_t(c)];
        float* buffer = m_BlockBuffers[std::size_t(c)].data();
        for (int b = 0; b < blocks; ++b)
            decodeBlock(c, buffer + b * 64);
    }
    const int height = int(8 * m_VMax);
    const int width = int(8 * m_HMax);
    const float top = float(m_MaxValue);
    const float offset = m_LevelOffset;
    auto clamped = [top](float v) { return std::uint16_t(std::min(std::max(v, 0.0f), top)); };
    auto level = [top, offset](float v) { return std::min(std::max(v + offset, 0.0f), top) - offset; };
    std::uint16_t* values = m_McuValues.data();
    const float* luma = m_BlockBuffers[0].data();
    if (components == 1) {
        for (int i = 0; i < 64; ++i)
            values[i] = clamped(luma[i] + offset);
    } else {
        const float* cb = m_BlockBuffers[1].data();
        const float* cr = m_BlockBuffers[2].data();
        const float* fourth = components == 4 ? m_BlockBuffers[3].data() : nullptr;
        const bool ycck = components == 4 && m_SawAdobe && m_AdobeTransform == 2 && !m_Cmyk;
        bool convert = true;
        if (components == 4) {
            convert = ycck;
        } else if (!m_SawJfif) {
            if (m_SawAdobe)
                convert = !(m_AdobeTransform == 0 || (m_Photometric == 2 && m_AdobeTransform != 1));
            else if (m_Photometric == 6)
                convert = !m_RgbIds;
            else
                // libtiff hands the components of any other photometric
                // over as stored. Our own CIELab strips written before
                // they carried an Adobe segment went through the transform
                // and are told apart by libjpeg's YCbCr component ids,
                // where libtiff's unconverted ones are 0, 1, 2.
                convert = m_Photometric == 8 && m_YccIds;
        }
        const int* lumaAt = m_LumaAt.data();
        const int* chromaAtTable = m_ChromaAt.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int at = lumaAt[y * width + x];
                const int chromaAt = chromaAtTable[y * width + x];
                // Each component is a sample in range before the colour
                // transform, as a baseline decoder reconstructs it; bright
                // edges would otherwise carry a luma overshoot into the colours.
                const float l = level(luma[at]);
                const float b = level(cb[chromaAt]);
                const float r = level(cr[chromaAt]);
                std::uint16_t* out = values + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(components);
                if (convert) {
                    std::uint16_t red = clamped(l + 1.402f * r + offset);
                    std::uint16_t green = clamped(l - 0.34414f * b - 0.71414f * r + offset);
                    std::uint16_t blue = clamped(l + 1.772f * b + offset);
                    if (ycck) {
                        red = std::uint16_t(m_MaxValue - red);
                        green = std::uint16_t(m_MaxValue - green);
                        blue = std::uint16_t(m_MaxValue - blue);
                    }
                    out[0] = red;
                    out[1] = green;
                    out[2] = blue;
                } else {
                    out[0] = clamped(l + offset);
                    out[1] = clamped(b + offset);
                    out[2] = clamped(r + offset);
                }
                if (fourth)
                    out[3] = clamped(fourth[at] + offset);
            }
        }
    }
    storeSamples(rows, column, values);
}

void TiffJpegCodec::storeSamples(std::uint8_t* const* rows, std::size_t column, const std::uint16_t* values)
{
    const int height = int(8 * m_VMax);
    const std::size_t perRow = std::size_t(8 * m_HMax) * m_Samples;
    const std::size_t start = column * m_McuBytes;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = rows[y] + start;
        const std::uint16_t* in = values + std::size_t(y) * perRow;
        if (m_BitsPerSample == 8) {
            for (std::size_t i = 0; i < perRow; ++i)
                out[i] = std::uint8_t(in[i]);
        } else {
            // Two 12-bit samples in three bytes, high bits first.
            for (std::size_t i = 0; i + 1 < perRow; i += 2, out += 3) {
                out[0] = std::uint8_t(in[i] >> 4);
                out[1] = std::uint8_t(((in[i] & 0x0F) << 4) | (in[i + 1] >> 8));
                out[2] = std::uint8_t(in[i + 1]);
            }
        }
    }
}

void TiffJpegCodec::decodeBand()
{
    for (std::size_t mcu = 0; mcu < m_McusAcross; ++mcu) {
        decodeMcu(m_BandRows.data(), mcu);
        if (m_RestartInterval != 0 && std::uint32_t(++m_McuCount) == m_RestartInterval) {
            m_DcPredictors.fill(0);
            m_McuCount = 0;
            // The fill bits before the marker go; a whole byte read ahead stays.
            m_BitCount = m_BitCount < 8 ? 0 : 8;
        }
    }
}

int TiffJpegCodec::readBytes(void* buffer, int length)
{
    const std::size_t rowBytes = std::min<std::size_t>(m_RowBytes, m_BandRowBytes);
    // No band layout: never reset, or the last header was refused.
    if (rowBytes == 0 || length <= 0 || m_BandRows.empty())
        return 0;
    m_Input.resync(m_pStream);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t bandRows = 8 * std::int64_t(m_VMax);
    int done = 0;
    while (done < length) {
        if (m_LastBandRow < m_RowsDone) {
            // Rows past the frame's lines are black, as libtiff gives them,
            // and nothing is decoded for them: a tile or strip claiming far
            // more rows than its frame would otherwise decode them from
            // nothing, at length. A frame of 0 lines (its height given later)
            // has no such end and decodes as it always did.
            const std::int64_t first = m_LastBandRow + 1;
            const std::int64_t end = m_Rows ? std::int64_t(m_Rows) : std::numeric_limits<std::int64_t>::max();
            if (first < end) {
                try {
                    decodeBand();
                } catch (const FileFormatError&) {
                    return done;
                }
            }
            m_LastBandRow += bandRows;
            for (std::int64_t r = std::max(first, end); r <= m_LastBandRow; ++r)
                std::memset(m_BandRows[std::size_t(r - first)], 0, m_BandRowBytes);
        }
        const std::size_t row = std::size_t(m_RowsDone + bandRows - m_LastBandRow - 1);
        const std::size_t n = std::min(rowBytes, std::size_t(length - done));
        std::memcpy(out + done, m_BandRows[row], n);
        done += int(n);
        ++m_RowsDone;
    }
    return done;
}

} // namespace Orvik::Document::FileFormat::Codecs
