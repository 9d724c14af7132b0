/*
 * Turns rows of interleaved 8-bit samples into Huffman-coded JPEG strips or tiles and writes them
 * to m_pStream. The constructor builds the quantisation and code tables once; each strip then
 * needs beginStrip or beginTile, writeBytes for its rows, and finish, in that order. Rows collect
 * in a band one MCU high, and a full band passes through encodeBand, encodeMcu and encodeBlock.
 * Leftover bits travel from block to block in m_BitBuffer and m_BitCount, while finished bytes
 * gather in m_Coded until flushOutput. The strips name their tables only by index, so a reader
 * also needs the bytes from makeJpegTables.
 */
#include "fileformats/codecs/tiff/TiffJpegEncoder.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/DctBasis.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// The encoder's messages are passed on untranslated.
[[noreturn]] void fail(const char* text)
{
    throw FileFormatError(QString::fromLatin1(text));
}

// ITU-T T.81 Annex K: K.1 and K.2 in natural order.
constexpr std::uint8_t kLuminanceQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35,  55,  64,
    81, 104, 113, 92, 49, 64, 78,  87,  103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
};
constexpr std::uint8_t kChrominanceQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// K.3 to K.6: the 16 counts, then the symbols.
constexpr std::uint8_t kDcLuminanceCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcChrominanceCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::uint8_t kAcLuminanceCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::uint8_t kAcLuminanceSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};
constexpr std::uint8_t kAcChrominanceCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::uint8_t kAcChrominanceSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

// Natural position of zig-zag position n.
constexpr std::uint8_t kNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Sizes the stack arrays in encodeMcu that hold one pixel row of an MCU. The constructor rejects
// wider MCUs, so a horizontal factor of 4 is the largest that fits.
constexpr std::uint32_t kMaxMcuWidth = 32;

// Number of bits needed for v, which is JPEG's size category for a magnitude: 5 is binary 101 and
// gives 3. Zero is handled apart because __builtin_clz(0) is undefined.
int bitLength(std::uint32_t v)
{
    return v ? 32 - __builtin_clz(v) : 0;
}

// The bits queue up in a 64-bit word behind those not yet written (fewer
// than 32); 32 at a time leave first-in first-out, each 0xFF byte followed
// by a 0x00.
struct JpegBitSink {
    std::uint64_t acc;
    int bits;
    std::uint8_t* out;

    // value holds size bits, size at most 32 - 5.
    void put(std::uint32_t value, int size)
    {
        // With at most 31 bits waiting and 27 added, the word holds at most 58 live bits. Bits
        // already written stay above them and are harmless: they are shifted out or cut off by the
        // narrowing casts.
        acc = (acc << size) | value;
        bits += size;
        if (bits < 32)
            return;
        bits -= 32;
        // The oldest 32 live bits. With 30 waiting and 5 added there are 35, so the word is acc >>
        // 3 and 3 bits remain.
        const std::uint32_t word = std::uint32_t(acc >> bits);
        const std::uint32_t inverse = ~word;
        // A byte of word is 0xFF exactly when that byte of inverse is zero, and this expression is
        // nonzero only if some byte of inverse is zero. One test thus clears all four bytes for
        // the path without stuffing.
        if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {
            out[0] = std::uint8_t(word >> 24);
            out[1] = std::uint8_t(word >> 16);
            out[2] = std::uint8_t(word >> 8);
            out[3] = std::uint8_t(word);
            out += 4;
            return;
        }
        // At least one byte is 0xFF, so the bytes go out one by one, first bits first. The 0x00
        // after 0xFF keeps a decoder from taking the data for a marker; four bytes can become
        // eight.
        for (int shift = 24; shift >= 0; shift -= 8) {
            const std::uint8_t byte = std::uint8_t(word >> shift);
            *out++ = byte;
            if (byte == 0xFF)
                *out++ = 0;
        }
    }
    // The symbol's code, then the low extraSize bits of extra.
    void putCoded(const TiffJpegEncoder::CodeTable& table, int symbol, std::uint32_t extra, int extraSize)
    {
        // Size 0 marks a symbol that has no code in the table. Writing it would add nothing to the
        // stream and silently put the decoder out of step, hence the exception.
        const int size = table.size[std::size_t(symbol)];
        if (size == 0)
            fail("Invalid Huffman table entry");
        // Code and extra bits go out as one value of at most 16 + 11 = 27 bits, the limit put
        // sets. The mask matters for negative coefficients, whose extra arrives with all its high
        // bits set.
        put((table.code[std::size_t(symbol)] << extraSize) | (extra & ((1u << extraSize) - 1)), size + extraSize);
    }
};

// JPEG stores its 16-bit fields high byte first, whatever the byte order of the TIFF around it.
// Only the low 16 bits of v are kept.
void put16(std::vector<std::uint8_t>& out, int v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void putDht(std::vector<std::uint8_t>& out, int id, const std::uint8_t* counts, const std::uint8_t* symbols)
{
    int n = 0;
    for (int i = 0; i < 16; ++i)
        n += counts[i];
    // The segment length counts its own two bytes but not the marker: 2 + 1 + 16 + 12 = 31 for a
    // DC table, 181 for an AC table. In id the high nibble is the class, 0 for DC and 1 for AC,
    // and the low nibble the slot that the scan header refers to.
    put16(out, 0xFFC4);
    put16(out, 2 + 1 + 16 + n);
    out.push_back(std::uint8_t(id));
    out.insert(out.end(), counts, counts + 16);
    out.insert(out.end(), symbols, symbols + n);
}

} // namespace

// Assigns canonical codes: within a length they count up by one, and moving to the next length
// appends a zero bit. For kDcLuminanceCounts, symbol 0 gets 00, symbols 1 to 5 get 010 to 110,
// symbol 6 gets 1110. A decoder rebuilds the same codes from the counts and symbols that putDht
// writes, so the two must use the same arrays.
TiffJpegEncoder::CodeTable TiffJpegEncoder::buildCodeTable(const std::uint8_t* counts, const std::uint8_t* symbols,
                                                           bool dc)
{
    CodeTable table;
    std::uint32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i, ++k) {
            const std::uint8_t symbol = symbols[k];
            // A DC symbol is a bit count and may not exceed 15. A nonzero size means the symbol
            // already has a code, and a second one would overwrite it.
            if ((dc && symbol > 15) || table.size[symbol] != 0)
                fail("Bad huff table");
            table.code[symbol] = code++;
            table.size[symbol] = std::uint8_t(length);
        }
        // code is now one past the last code of this length. Reaching 1 << length would mean the
        // all-ones code was used, which JPEG reserves, or that the counts ask for more codes than
        // exist.
        if (code >= (1u << length))
            fail("Bad huff table");
        code <<= 1;
    }
    return table;
}

TiffJpegEncoder::TiffJpegEncoder(TiffFileStruct* tiff, std::uint32_t quality)
    : TiffCodec(tiff)
{
    // The per-component arrays have four entries, and encodeMcu has paths for just these component
    // counts.
    if (m_BitsPerSample != 8 || (m_Samples != 1 && m_Samples != 3 && m_Samples != 4))
        fail("Unsupported JPEG samples");
    // A percentage applied to the Annex K tables: quality 25 gives 200, 50 gives 100, 75 gives 50
    // and 100 gives 0. Quality 0 is split off to avoid dividing by zero and equals quality 1.
    const std::uint32_t scale = quality == 0 ? 5000 : quality > 100 ? 0 : quality < 50 ? 5000 / quality
                                                                                         : 200 - 2 * quality;
    for (int t = 0; t < 2; ++t) {
        const std::uint8_t* k = t == 0 ? kLuminanceQuant : kChrominanceQuant;
        for (int n = 0; n < 64; ++n) {
            // Adding 50 rounds to nearest: at quality 75 the first luminance entry is (16 * 50 +
            // 50) / 100 = 8. The lower clamp keeps encodeBlock from dividing by zero at quality
            // 100, where each entry comes out as 0; the upper one keeps entries within the single
            // byte baseline JPEG allows.
            const std::uint32_t v = (std::uint32_t(k[kNatural[n]]) * scale + 50) / 100;
            m_QuantTables[std::size_t(t)][std::size_t(n)] = std::uint16_t(std::clamp<std::uint32_t>(v, 1, 255));
            m_QuantNatural[std::size_t(t)][kNatural[n]] = float(m_QuantTables[std::size_t(t)][std::size_t(n)]);
        }
    }
    // Slots 0 and 1 are the DC tables, 2 and 3 the AC tables. encodeBlock relies on this order
    // when it adds 2 to m_AcIndex.
    m_EncoderTables[0] = buildCodeTable(kDcLuminanceCounts, kDcSymbols, true);
    m_EncoderTables[1] = buildCodeTable(kDcChrominanceCounts, kDcSymbols, true);
    m_EncoderTables[2] = buildCodeTable(kAcLuminanceCounts, kAcLuminanceSymbols, false);
    m_EncoderTables[3] = buildCodeTable(kAcChrominanceCounts, kAcChrominanceSymbols, false);
    // Only luma is sampled finer than the other components; libjpeg refuses
    // other factors in a TIFF strip ("Improper JPEG sampling factors").
    m_HSampling[0] = m_VSampling[0] = 1;
    m_HSampling[3] = m_VSampling[3] = 1;
    // Photometric 6 is YCbCr. This flag also decides whether writeHeader adds the Adobe segment
    // and which path encodeMcu takes, so header and data agree.
    m_ToYCbCr = m_Samples == 3 && tiff->photometric == 6;
    // Only the quantisation index changes below. m_DcIndex and m_AcIndex stay as they are, since
    // the choice of Huffman table affects the size of the stream but not its detail.
    if (m_ToYCbCr) {
        m_HSampling[0] = std::uint8_t(tiff->yCbCrSubSamplingH);
        m_VSampling[0] = std::uint8_t(tiff->yCbCrSubSamplingV);
    } else {
        // The coarser chrominance table is for Cb and Cr only: Lab's a and b
        // or CMYK's M and Y coded as stored lose detail under it, and libjpeg
        // quantises such components with table 0 alike.
        m_QuantIndex.fill(0);
    }
    m_HMax = m_HSampling[0];
    m_VMax = m_VSampling[0];
    // The writer samples luma 2 x 2 or 1 x 1; an MCU row fits kMaxMcuWidth.
    if (8 * m_HMax > kMaxMcuWidth)
        fail("Unsupported JPEG samples");
    m_LastBandRow = 8 * std::int64_t(m_VMax) - 1;
    sizeBuffers();
}

// Lays out the band and block buffers for the current m_Width and sampling factors. It must run
// again whenever the width changes, as beginTile does, because the row pointers and the MCU count
// both depend on it.
void TiffJpegEncoder::sizeBuffers()
{
    const std::uint64_t mcuWidth = 8 * std::uint64_t(m_HMax);
    // Rounded up so a partial MCU at the right edge is still coded. A width of 100 with 16-pixel
    // MCUs gives (100 + 15) / 16 = 7, and for three samples a band row of 7 * 16 * 3 = 336 bytes.
    m_McusAcross = std::size_t((std::uint64_t(m_Width) + mcuWidth - 1) / mcuWidth);
    const std::uint64_t rowBytes = std::uint64_t(m_McusAcross) * mcuWidth * m_Samples;
    const int bandRows = int(8 * m_VMax);
    const int bandBytes = checkedBandBytes(rowBytes, std::uint64_t(bandRows));
    m_BandRowBytes = std::size_t(rowBytes);
    m_BandBuffer.assign(std::size_t(bandBytes), 0);
    // The row pointers point into m_BandBuffer, and assign may have moved its storage, so they are
    // set anew after it.
    m_BandRows.resize(std::size_t(bandRows));
    for (int r = 0; r < bandRows; ++r)
        m_BandRows[std::size_t(r)] = m_BandBuffer.data() + std::size_t(r) * m_BandRowBytes;
    // Blocks in one MCU: luma at 2 x 2 with two chroma components gives 4 + 1 + 1 = 6, or 384
    // floats.
    std::size_t blocks = 0;
    for (int c = 0; c < m_Samples; ++c)
        blocks += std::size_t(m_HSampling[std::size_t(c)]) * m_VSampling[std::size_t(c)];
    m_Blocks.assign(blocks * 64, 0.0f);
}

// Builds a stream of tables only, with no frame or scan: start marker, both quantisation tables,
// the four Huffman tables, end marker. Both slots of each kind are written even if the image uses
// only table 0. The quantisation values come from m_QuantTables, already in the zig-zag order the
// segment requires.
std::vector<std::uint8_t> TiffJpegEncoder::makeJpegTables() const
{
    std::vector<std::uint8_t> out;
    put16(out, 0xFFD8);
    for (int i = 0; i < 2; ++i) {
        const auto& table = m_QuantTables[std::size_t(i)];
        const bool wide = std::any_of(table.begin(), table.end(), [](std::uint16_t q) { return q > 255; });
        put16(out, 0xFFDB);
        put16(out, wide ? 131 : 67);
        out.push_back(std::uint8_t((wide ? 0x10 : 0) + i));
        for (std::uint16_t q : table) {
            if (wide)
                put16(out, q);
            else
                out.push_back(std::uint8_t(q));
        }
    }
    putDht(out, 0x00, kDcLuminanceCounts, kDcSymbols);
    putDht(out, 0x10, kAcLuminanceCounts, kAcLuminanceSymbols);
    putDht(out, 0x01, kDcChrominanceCounts, kDcSymbols);
    putDht(out, 0x11, kAcChrominanceCounts, kAcChrominanceSymbols);
    put16(out, 0xFFD9);
    return out;
}

// Appends the start marker, frame header and scan header to m_Output, using m_Rows and m_Width,
// which must be set beforehand. The size check comes first, so a refused strip leaves no partial
// header behind.
void TiffJpegEncoder::writeHeader()
{
    // The frame's 16-bit sides: the writer tiles wider images and keeps
    // strips to 65535 rows.
    if (m_Rows > 0xFFFF || m_Width > 0xFFFF)
        fail("Image too large for JPEG");
    put16(m_Output, 0xFFD8);
    if (m_Samples == 3 && !m_ToYCbCr) {
        // Adobe, version 100, no flags, transform 0: decoders that guess
        // YCbCr for three components without a marker keep them as stored.
        static constexpr std::uint8_t kAdobe[16] = {0xFF, 0xEE, 0x00, 0x0E, 'A', 'd', 'o', 'b',
                                                    'e',  0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00};
        m_Output.insert(m_Output.end(), std::begin(kAdobe), std::end(kAdobe));
    }
    put16(m_Output, 0xFFC0);
    // Eight fixed bytes plus three per component, so 17 for three components. The scan header
    // likewise takes 6 + 2 * 3 = 12.
    put16(m_Output, 3 * m_Samples + 8);
    m_Output.push_back(8);
    put16(m_Output, int(m_Rows));
    put16(m_Output, int(m_Width));
    m_Output.push_back(m_Samples);
    for (int i = 0; i < m_Samples; ++i) {
        m_Output.push_back(std::uint8_t(i + 1));
        // Horizontal factor in the high nibble, vertical in the low: luma at 2 x 2 is 0x22. The
        // component numbers written here are repeated in the scan header, which matches them up.
        m_Output.push_back(std::uint8_t((m_HSampling[std::size_t(i)] << 4) | m_VSampling[std::size_t(i)]));
        m_Output.push_back(std::uint8_t(m_QuantIndex[std::size_t(i)]));
    }
    put16(m_Output, 0xFFDA);
    put16(m_Output, 2 * m_Samples + 6);
    m_Output.push_back(m_Samples);
    for (int i = 0; i < m_Samples; ++i) {
        m_Output.push_back(std::uint8_t(i + 1));
        m_Output.push_back(std::uint8_t((m_DcIndex[std::size_t(i)] << 4) | m_AcIndex[std::size_t(i)]));
    }
    // Baseline needs exactly these values: coefficients 0 to 63 in a single scan, with no
    // successive approximation.
    m_Output.push_back(0);
    m_Output.push_back(63);
    m_Output.push_back(0);
}

// Resets the state carried between blocks, so each strip decodes on its own. A decoder starts a
// scan with DC predictions of zero, and a value left from the previous strip would shift the
// brightness or colour of the blocks that follow.
void TiffJpegEncoder::beginStrip(std::uint32_t rows)
{
    m_Rows = rows;
    writeHeader();
    m_DcPredictors.fill(0);
    m_RowsDone = 0;
    m_BitBuffer = 0;
    m_BitCount = 0;
    m_BandPending = false;
    m_LastBandRow = 8 * std::int64_t(m_VMax) - 1;
    flushOutput();
}

void TiffJpegEncoder::beginTile(std::uint32_t width, std::uint32_t rows)
{
    // The buffers must match the new width before beginStrip writes it into the header and rows
    // arrive. Tiles of equal width reuse them.
    if (width != m_Width) {
        m_Width = width;
        m_RowBytes = checkedRowBytes(width, m_Samples, 8);
        sizeBuffers();
    }
    beginStrip(rows);
}

// Copies rows into the band and encodes it each time it fills. A strip may be spread over several
// calls, split between rows, because m_RowsDone, m_LastBandRow and m_BandPending carry the
// position over. Whatever was encoded is written out before returning.
int TiffJpegEncoder::writeBytes(const void* buffer, int length)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    int remaining = length;
    const std::int64_t bandRows = 8 * std::int64_t(m_VMax);
    while (remaining > 0) {
        const int n = std::min<int>(remaining, int(m_RowBytes));
        // m_LastBandRow is the strip row that completes the current band. With 16-row bands it
        // starts at 15, so strip row 0 maps to 16 + 0 - 15 - 1 = 0; after one band it is 31 and
        // strip row 16 maps to 0 again.
        const std::int64_t row = bandRows + m_RowsDone - m_LastBandRow - 1;
        std::uint8_t* band = m_BandRows[std::size_t(row)];
        std::memcpy(band, in, std::size_t(n));
        // The last MCU's columns past the edge repeat the edge pixel, as
        // libjpeg pads them: chroma sampled across the edge keeps its colour.
        const std::size_t pixel = m_Samples;
        // With 300 bytes of pixels in a 336-byte band row, the last 3 bytes are copied 12 times. A
        // slice shorter than a row has no edge pixel at its end, so it is not extended.
        if (n == int(m_RowBytes) && std::size_t(n) >= pixel)
            for (std::size_t at = std::size_t(n); at + pixel <= m_BandRowBytes; at += pixel)
                std::memcpy(band + at, band + n - pixel, pixel);
        in += n;
        remaining -= n;
        ++m_RowsDone;
        if (m_LastBandRow < m_RowsDone) {
            encodeBand();
            m_LastBandRow += bandRows;
            m_BandPending = false;
        } else {
            m_BandPending = true;
        }
    }
    flushOutput();
    return length;
}

// Closes the strip: encodes a partly filled band, pads the last byte and writes the end marker.
// The padding has to follow the last block, and the marker has to follow flushOutput, or it would
// land before the data still held in m_Coded.
int TiffJpegEncoder::finish()
{
    if (m_BandPending) {
        // Band rows below the strip's last row repeat it, for the same reason.
        const std::int64_t bandRows = 8 * std::int64_t(m_VMax);
        // Band index of the last row received. After 5 rows of a 16-row band this is 16 + 5 - 15 -
        // 2 = 4, so rows 5 to 15 become copies of row 4.
        const std::int64_t last = bandRows + m_RowsDone - m_LastBandRow - 2;
        for (std::int64_t r = last + 1; last >= 0 && r < bandRows; ++r)
            std::memcpy(m_BandRows[std::size_t(r)], m_BandRows[std::size_t(last)], m_BandRowBytes);
        encodeBand();
    }
    m_BandPending = false;
    // putBits and flushBits do no bounds checks of their own. At most 31 waiting bits and 7 more
    // make four whole bytes, eight if all are stuffed, so 16 is enough.
    if (m_Coded.size() < m_CodedLength + 16)
        m_Coded.resize(m_CodedLength + 16);
    // JPEG fills the last byte with one bits. Seven complete any partial byte, and the surplus is
    // dropped: with 3 bits waiting, 10 make one byte and 2 ones are left over; with none waiting,
    // no byte is written.
    putBits(0x7F, 7);
    flushBits();
    flushOutput();
    // Each strip is a whole interchange stream: readers built on libjpeg
    // warn of a premature end without the end-of-image marker.
    static constexpr std::uint8_t kEndOfImage[2] = {0xFF, 0xD9};
    m_pStream->writeBytes(kEndOfImage, 2);
    return 0;
}

// Header bytes go before coded bytes, the order the stream needs right after beginStrip. m_Coded
// keeps its size as a reusable buffer, and only m_CodedLength says how much of it is valid.
void TiffJpegEncoder::flushOutput()
{
    if (!m_Output.empty()) {
        m_pStream->writeBytes(m_Output.data(), int(m_Output.size()));
        m_Output.clear();
    }
    if (m_CodedLength) {
        m_pStream->writeBytes(m_Coded.data(), int(m_CodedLength));
        m_CodedLength = 0;
    }
}

void TiffJpegEncoder::encodeBand()
{
    // Room for the worst case of an MCU: every block's 64 codes of up to
    // 16 + 11 bits, each byte possibly stuffed.
    const std::size_t mcuWorst = m_Blocks.size() / 64 * 64 * 27 / 8 * 2 + 16;
    for (std::size_t column = 0; column < m_McusAcross; ++column) {
        // encodeBlock writes through a raw pointer with no bounds check, so the space must be
        // there before each MCU. Six blocks need 384 * 27 / 8 * 2 + 16 = 2608 bytes, the 16
        // covering bits left by earlier blocks. Doubling keeps reallocations rare.
        if (m_Coded.size() < m_CodedLength + mcuWorst)
            m_Coded.resize(std::max(m_CodedLength + mcuWorst, m_Coded.size() * 2));
        encodeMcu(column);
    }
}

// Converts one MCU of the band into centred float blocks and codes them in component order, with
// luma blocks left to right, then top to bottom. The decoder expects that order from the sampling
// factors in the frame header, so neither can change alone.
void TiffJpegEncoder::encodeMcu(std::size_t column)
{
    const int mcuW = int(8 * m_HMax);
    const int mcuH = int(8 * m_VMax);
    const std::size_t x0 = column * std::size_t(mcuW) * m_Samples;
    float* luma = m_Blocks.data();
    if (m_Samples == 1) {
        // Subtracting 128 centres the samples on zero, as JPEG requires before the transform: 0 to
        // 255 becomes -128 to 127.
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t* row = m_BandRows[std::size_t(y)] + x0;
            for (int x = 0; x < 8; ++x)
                luma[y * 8 + x] = float(row[x]) - 128.0f;
        }
        encodeBlock(luma, 0);
        return;
    }
    const int lumaBlocks = int(m_HMax * m_VMax);
    float* cb = luma + 64 * lumaBlocks;
    float* cr = cb + 64;
    float* k = cr + 64;
    if (!m_ToYCbCr) {
        // CMYK, and three components that are not RGB, go in as they are,
        // every component at full resolution: libtiff hands such a strip to
        // its reader unconverted.
        const std::size_t n = std::size_t(m_Samples);
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t* p = m_BandRows[std::size_t(y)] + x0;
            for (int x = 0; x < 8; ++x, p += n) {
                luma[y * 8 + x] = float(p[0]) - 128.0f;
                cb[y * 8 + x] = float(p[1]) - 128.0f;
                cr[y * 8 + x] = float(p[2]) - 128.0f;
                if (n == 4)
                    k[y * 8 + x] = float(p[3]) - 128.0f;
            }
        }
        encodeBlock(luma, 0);
        encodeBlock(cb, 1);
        encodeBlock(cr, 2);
        if (n == 4)
            encodeBlock(k, 3);
        return;
    }
    // The chroma blocks are summed into below and still hold the previous MCU's values. Cb and Cr
    // lie next to each other, so 128 floats cover both.
    std::fill(cb, cb + 128, 0.0f);
    // A row at a time: its pixels' three values side by side, then luma into
    // its blocks and the chroma sums in the pixels' order.
    const int h = int(m_HMax), v = int(m_VMax);
    float ys[kMaxMcuWidth], cbs[kMaxMcuWidth], crs[kMaxMcuWidth];
    for (int y = 0; y < mcuH; ++y) {
        const std::uint8_t* p = m_BandRows[std::size_t(y)] + x0;
        for (int x = 0; x < mcuW; ++x) {
            const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
            // Only luma needs the shift by 128, as the chroma formulas are already centred on
            // zero. White, 255 for each of the three, gives luma 127 and chroma of about 0.
            ys[x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
            cbs[x] = -0.16874f * r - 0.33126f * g + 0.5f * b;
            crs[x] = 0.5f * r - 0.41869f * g - 0.08131f * b;
        }
        float* lumaRow = luma + 64 * h * (y / 8) + (y % 8) * 8;
        for (int bx = 0; bx < h; ++bx)
            std::copy(ys + 8 * bx, ys + 8 * bx + 8, lumaRow + 64 * bx);
        // v pixel rows share one chroma row: with v = 2, rows 2 and 3 both add into row 1.
        float* cbRow = cb + (y / v) * 8;
        float* crRow = cr + (y / v) * 8;
        // The common case written out without the division. It adds left to right like the general
        // loop, since float sums depend on their order and the two should agree.
        if (h == 2) {
            for (int cx = 0; cx < 8; ++cx) {
                cbRow[cx] = cbRow[cx] + cbs[2 * cx] + cbs[2 * cx + 1];
                crRow[cx] = crRow[cx] + crs[2 * cx] + crs[2 * cx + 1];
            }
        } else {
            for (int x = 0; x < mcuW; ++x) {
                cbRow[x / h] += cbs[x];
                crRow[x / h] += crs[x];
            }
        }
    }
    // Turns the sums into averages over the pixels each chroma sample covers, 0.25 at 2 x 2 and 1
    // without subsampling.
    const float mean = 1.0f / float(m_HMax * m_VMax);
    for (int i = 0; i < 128; ++i)
        cb[i] *= mean;
    for (int i = 0; i < lumaBlocks; ++i)
        encodeBlock(luma + 64 * i, 0);
    encodeBlock(cb, 1);
    encodeBlock(cr, 2);
}

// Transforms, quantises and Huffman-codes one 8 x 8 block. component selects the quantisation
// table, the two code tables and the DC prediction, so it must match the order in the scan header.
void TiffJpegEncoder::encodeBlock(const float* f, int component)
{
    // G = T f T^T in two passes, each with its inner loop over a row of 8
    // (contiguous, so it vectorises): f T^T uses T^T = dctInverseBasis.
    const auto& t = dctForwardBasis;
    const auto& tT = dctInverseBasis;
    float rowPass[64];
    for (int y = 0; y < 8; ++y) {
        float acc[8] = {};
        for (int x = 0; x < 8; ++x) {
            const float v = f[y * 8 + x];
            for (int k = 0; k < 8; ++k)
                acc[k] += v * tT[x][k];
        }
        std::copy(acc, acc + 8, rowPass + y * 8);
    }
    float g[64];
    for (int u = 0; u < 8; ++u) {
        float acc[8] = {};
        for (int y = 0; y < 8; ++y) {
            const float w = t[u][y];
            for (int k = 0; k < 8; ++k)
                acc[k] += w * rowPass[y * 8 + k];
        }
        std::copy(acc, acc + 8, g + u * 8);
    }
    // Quantised in natural order (vectorises), then read in zig-zag order.
    // Rounded to nearest, halves away from zero, as libjpeg does: truncation
    // would widen the zero bin and pull every block's DC toward mid-grey.
    const auto& q = m_QuantNatural[std::size_t(m_QuantIndex[std::size_t(component)])];
    int natural[64];
    for (int i = 0; i < 64; ++i) {
        const float a = g[i] / q[std::size_t(i)];
        // The cast truncates toward zero, so adding half with the sign of a rounds: 2.5 becomes 3,
        // -2.5 becomes -3, 2.4 becomes 2.
        natural[i] = int(a + std::copysign(0.5f, a));
    }
    int coefficients[64];
    std::uint64_t nonzero = 0;
    for (int z = 0; z < 64; ++z) {
        coefficients[z] = natural[kNatural[z]];
        // Bit z is set when zig-zag coefficient z is nonzero, which lets the coding loop jump from
        // one to the next without testing the zeros.
        nonzero |= std::uint64_t(coefficients[z] != 0) << z;
    }

    const CodeTable& dc = m_EncoderTables[std::size_t(m_DcIndex[std::size_t(component)])];
    const CodeTable& ac = m_EncoderTables[std::size_t(2 + m_AcIndex[std::size_t(component)])];
    // The sink works on local copies of the bit state, which are stored back after the last code.
    // Nothing in between may use m_BitBuffer, m_BitCount or m_CodedLength.
    JpegBitSink sink{m_BitBuffer, m_BitCount, m_Coded.data() + m_CodedLength};
    int& prediction = m_DcPredictors[std::size_t(component)];
    // DC is coded as the difference from the previous block of the same component, so blocks must
    // be coded in stream order. The quantised value is kept as the prediction because that is what
    // the decoder has.
    const int diff = coefficients[0] - prediction;
    prediction = coefficients[0];
    const int s = bitLength(std::uint32_t(diff < 0 ? -diff : diff));
    // The DC tables have symbols for sizes 0 to 11 only, and 11 extra bits is also the most that
    // fits the limit of put.
    if (s > 11)
        fail("Bad DCT coefficient");
    // A negative value is sent as the low bits of value - 1. For -5 the size is 3 and -6 ends in
    // 010, the inverse of 101; the leading 0 tells the decoder it is negative.
    sink.putCoded(dc, s, std::uint32_t(diff < 0 ? diff - 1 : diff), s);
    // The nonzero coefficients one after the other; the zeros between them
    // are the runs.
    int last = 0;
    // Bit 0 is the DC term, coded above. Clearing the lowest set bit at each turn moves to the
    // next nonzero coefficient.
    for (std::uint64_t rest = nonzero & ~std::uint64_t(1); rest != 0; rest &= rest - 1) {
        const int z = __builtin_ctzll(rest);
        int run = z - last - 1;
        last = z;
        // A run field holds at most 15, so 0xF0 stands for 16 zeros. If the first nonzero AC term
        // is at 20, the run is 19: one 0xF0, then a run of 3, which with size 2 makes symbol 0x32.
        while (run > 15) {
            sink.putCoded(ac, 0xF0, 0, 0);
            run -= 16;
        }
        const int c = coefficients[z];
        const int size = bitLength(std::uint32_t(c < 0 ? -c : c));
        if (size > 10)
            fail("Bad DCT coefficient");
        sink.putCoded(ac, (run << 4) + size, std::uint32_t(c < 0 ? c - 1 : c), size);
    }
    // Symbol 0 ends the block when zeros remain after the last nonzero term. If position 63 was
    // coded the block is already full, and an extra end code would be read as part of the next
    // block.
    if (last != 63)
        sink.putCoded(ac, 0, 0, 0);
    m_BitBuffer = sink.acc;
    m_BitCount = sink.bits;
    m_CodedLength = std::size_t(sink.out - m_Coded.data());
}

// Puts plain bits behind those left by the last block, with the same stuffing as the coded data.
// The caller must have made room in m_Coded.
void TiffJpegEncoder::putBits(std::uint32_t code, int size)
{
    if (size == 0)
        fail("Invalid Huffman table entry");
    JpegBitSink sink{m_BitBuffer, m_BitCount, m_Coded.data() + m_CodedLength};
    sink.put(code & ((1u << size) - 1), size);
    m_BitBuffer = sink.acc;
    m_BitCount = sink.bits;
    m_CodedLength = std::size_t(sink.out - m_Coded.data());
}

void TiffJpegEncoder::flushBits()
{
    // Whole bytes only: the bits of a last partial byte stay behind.
    while (m_BitCount >= 8) {
        m_BitCount -= 8;
        // The cast keeps the oldest eight waiting bits and drops the ones above them that were
        // already written.
        const std::uint8_t byte = std::uint8_t(m_BitBuffer >> m_BitCount);
        m_Coded[m_CodedLength++] = byte;
        if (byte == 0xFF)
            m_Coded[m_CodedLength++] = 0;
    }
}

} // namespace Orvik::Document::FileFormat::Codecs
