// Tables and strip headers of the TIFF JPEG decoder; the entropy decoding
// and the bands are in TiffJpegDecode.cpp.
#include "fileformats/codecs/tiff/TiffJpegCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/HuffmanTreeData.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <algorithm>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

constexpr int kSOI = 0xFFD8;
constexpr int kEOI = 0xFFD9;
constexpr int kSOF0 = 0xFFC0;
constexpr int kSOF1 = 0xFFC1;
constexpr int kDHT = 0xFFC4;
constexpr int kSOS = 0xFFDA;
constexpr int kDQT = 0xFFDB;
constexpr int kDRI = 0xFFDD;
constexpr int kAPP0 = 0xFFE0;
constexpr int kAPP14 = 0xFFEE;

// The strip's bytes through the buffered input (throwing "Read error!" at
// the end of the data).
struct StripReader {
    TiffByteSource& input;
    std::uint8_t next() { return input.next(); }
    int next16()
    {
        // The high byte is read in its own statement because the operands of | have no fixed
        // evaluation order; in one expression the two bytes could swap.
        const int high = next();
        return (high << 8) | next();
    }
    // A count of zero or less reads nothing, so callers can pass what is left of a segment without
    // testing it.
    void skip(int n)
    {
        for (int i = 0; i < n; ++i)
            next();
    }
};

} // namespace

struct TiffJpegCodec::ByteReader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t pos = 0;
    // The position moves on even past the end, where each read gives 0.
    std::uint8_t next() { return pos < bytes.size() ? bytes[pos++] : (++pos, 0); }
    int next16()
    {
        const int high = next();
        return (high << 8) | next();
    }
};

// Reads table after table until the segment's n bytes are used up. Each takes 17 bytes plus its
// values: with n = 208, a table of 12 values leaves 179 and one of 162 values leaves 0. Bit 4 of
// the first byte selects AC or DC, the low four bits the slot; a later table replaces an earlier
// one in the same slot.
template <class Reader> void TiffJpegCodec::parseDht(Reader& in, int n)
{
    while (n >= 1) {
        const std::uint8_t b = in.next();
        std::uint8_t bits[16];
        int sum = 0;
        for (auto& count : bits) {
            count = in.next();
            sum += count;
        }
        std::vector<std::uint8_t> values(static_cast<std::size_t>(sum));
        for (auto& v : values)
            v = in.next();
        auto table = std::make_shared<const HuffmanTreeData>(bits, values.data(), sum);
        ((b & 0x10) ? m_AcTables : m_DcTables)[b & 0x0F] = std::move(table);
        n -= 17 + sum;
    }
}

// Entries stay in the zig-zag order of the stream, since decodeBlock multiplies them with the
// coefficients before reordering. An 8-bit table uses 65 bytes of n, a 16-bit one 129.
template <class Reader> void TiffJpegCodec::parseDqt(Reader& in, int n)
{
    while (n >= 1) {
        const std::uint8_t b = in.next();
        const int id = b & 0x0F;
        auto& table = m_QuantTables[std::size_t(id)];
        if (b & 0x10) {
            for (auto& q : table)
                q = std::int16_t(in.next16());
            n -= 129;
        } else {
            for (auto& q : table)
                q = std::int16_t(in.next());
            n -= 65;
        }
        m_QuantDefined[std::size_t(id)] = true;
    }
}

void TiffJpegCodec::initGeometry()
{
    // The subsampling fields apply to component 0 only; the others keep their 1 x 1 defaults. A
    // frame header in the strip replaces these values, so they matter for strips that have none.
    m_HSampling[0] = std::uint8_t(m_pTiff->yCbCrSubSamplingH);
    m_VSampling[0] = std::uint8_t(m_pTiff->yCbCrSubSamplingV);
    m_HMax = m_HSampling[0];
    m_VMax = m_VSampling[0];
    m_Photometric = int(m_pTiff->photometric);
}

TiffJpegCodec::TiffJpegCodec(TiffFileStruct* tiff)
    : TiffCodec(tiff)
{
    // libtiff leaves JPEG data as it is whatever the FillOrder.
    tiff->reverseCodedBits = false;
    initGeometry();
}

TiffJpegCodec::TiffJpegCodec(TiffFileStruct* tiff, const std::vector<std::uint8_t>& jpegTables)
    : TiffCodec(tiff)
{
    // libtiff leaves JPEG data as it is whatever the FillOrder.
    tiff->reverseCodedBits = false;
    initGeometry();
    // Read once here and not cleared by reset(), so the tables serve every strip unless a strip's
    // header redefines a slot.
    readTablesFromBytes(jpegTables);
}

TiffJpegCodec::TiffJpegCodec(TiffFileStruct* tiff, const std::vector<std::uint32_t>& qTables,
                             const std::vector<std::uint32_t>& dcTables, const std::vector<std::uint32_t>& acTables)
    : TiffCodec(tiff)
{
    // libtiff leaves JPEG data as it is whatever the FillOrder.
    tiff->reverseCodedBits = false;
    initGeometry();
    // A table that cannot be read stays undefined; decoding with it is
    // refused later.
    for (std::size_t i = 0; i < std::min<std::size_t>(qTables.size(), 4); ++i) {
        std::uint8_t q[64];
        qint64 offset = qTables[i];
        if (tiff->readArrayAt(q, 64, offset) != 64)
            continue;
        std::copy(q, q + 64, m_QuantTables[i].begin());
        m_QuantDefined[i] = true;
        m_QuantIndex[i] = int(i);
    }
    for (int ac = 0; ac < 2; ++ac) {
        const auto& list = ac ? acTables : dcTables;
        for (std::size_t i = 0; i < std::min<std::size_t>(list.size(), 4); ++i) {
            qint64 offset = list[i];
            std::uint8_t bits[16];
            if (tiff->readArrayAt(bits, 16, offset) != 16)
                continue;
            int sum = 0;
            for (std::uint8_t count : bits)
                sum += count;
            std::vector<std::uint8_t> values(static_cast<std::size_t>(sum));
            // Continues with the same offset variable, so it relies on the first read having moved
            // it past the 16 counts.
            if (sum > 0 && tiff->readArrayAt(values.data(), sum, offset) != sum)
                continue;
            (ac ? m_AcTables : m_DcTables)[i] = std::make_shared<const HuffmanTreeData>(bits, values.data(), sum);
            (ac ? m_AcIndex : m_DcIndex)[i] = int(i);
        }
    }
}

TiffJpegCodec::~TiffJpegCodec() = default;

void TiffJpegCodec::readTablesFromBytes(const std::vector<std::uint8_t>& bytes)
{
    ByteReader in{bytes};
    // Bytes that do not start with SOI give no tables and no error here; checkFrame() later
    // refuses a component whose quantisation table is still undefined.
    if (in.next16() != kSOI)
        return;
    while (in.pos + 4 <= bytes.size()) {
        const int marker = in.next16();
        if (marker == kEOI || marker < 0xFF00)
            return;
        const int length = in.next16();
        const int n = length - 2;
        // A segment reaching beyond the bytes ends the reading, but the tables parsed before it
        // are kept.
        if (n < 0 || in.pos + std::size_t(n) > bytes.size())
            return;
        const std::size_t end = in.pos + std::size_t(n);
        if (marker == kDHT) {
            if (n < 18)
                return;
            parseDht(in, n);
        } else if (marker == kDQT) {
            parseDqt(in, n);
        }
        // Goes to the declared end however much the parser consumed, which also steps over
        // segments of other kinds.
        in.pos = end;
    }
}

// Walks the marker segments up to and including SOS, leaving the input at the first entropy-coded
// byte. Segments found on the way overwrite tables, indices and frame values kept from the
// constructor or an earlier strip.
void TiffJpegCodec::readStripHeader()
{
    StripReader in{m_Input};
    if (in.next16() != kSOI) {
        // No SOI means the strip starts directly with coded data: the two bytes go back, and the
        // frame values and tables already held are used.
        m_Input.unread(2);
        return;
    }
    for (;;) {
        const int marker = in.next16();
        if (marker < 0xFF00)
            return;
        const int n = in.next16() - 2;
        switch (marker) {
        case kSOF0:
        case kSOF1: {
            const int precision = in.next();
            const int lines = in.next16();
            const int width = in.next16();
            const int count = in.next();
            m_BitsPerSample = std::uint8_t(precision);
            m_Rows = std::uint32_t(lines);
            m_Width = std::uint32_t(width);
            m_Samples = std::uint8_t(count);
            m_RowBytes = checkedRowBytes(m_Width, m_Samples, m_BitsPerSample);
            // Starts again from 1 so that the largest factors come from this frame alone, not from
            // the directory or the strip before.
            m_HMax = m_VMax = 1;
            std::uint8_t ids[4] = {0, 0, 0, 0};
            // The arrays hold four components. Further ones are only skipped, and checkFrame()
            // then refuses the count.
            const int taken = std::min(count, 4);
            for (int c = 0; c < taken; ++c) {
                ids[c] = in.next();
                const std::uint8_t sampling = in.next();
                m_HSampling[std::size_t(c)] = std::uint8_t(sampling >> 4);
                m_VSampling[std::size_t(c)] = std::uint8_t(sampling & 0x0F);
                m_HMax = std::max<std::uint32_t>(m_HMax, sampling >> 4);
                m_VMax = std::max<std::uint32_t>(m_VMax, sampling & 0x0F);
                m_QuantIndex[std::size_t(c)] = in.next();
            }
            // Six fixed bytes and three per component have been used. With three components n is
            // 15 and nothing is left; with five, n is 21 and the fifth component's 3 bytes are
            // skipped.
            in.skip(n - 6 - 3 * taken);
            m_RgbIds = count >= 3 && ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B';
            m_YccIds = count == 3 && ids[0] == 1 && ids[1] == 2 && ids[2] == 3;
            m_Cmyk = count >= 4 && ids[0] == 'C' && ids[1] == 'M' && ids[2] == 'Y' && ids[3] == 'K';
            break;
        }
        case kDHT:
            if (n <= 17)
                return;
            parseDht(in, n);
            break;
        case kSOS: {
            const int count = in.next();
            for (int c = 0; c < count; ++c) {
                // The component id is dropped: table selectors go to components by their position
                // in the scan, not by id.
                in.next();
                const std::uint8_t selectors = in.next();
                if (c < 4) {
                    m_DcIndex[std::size_t(c)] = selectors >> 4;
                    m_AcIndex[std::size_t(c)] = selectors & 0x0F;
                }
            }
            // For three components n is 10, so the last 3 bytes of the scan header are passed over
            // here.
            in.skip(n - 2 * count - 1);
            return;
        }
        case kDQT:
            parseDqt(in, n);
            break;
        case kDRI:
            m_RestartInterval = std::uint32_t(in.next16());
            in.skip(n - 2);
            break;
        case kAPP0:
        case kAPP14: {
            const bool adobe = marker == kAPP14;
            // The transform is read from index 11, so an Adobe segment needs at least 12 bytes.
            // Shorter ones are skipped as if absent.
            if (adobe ? n <= 11 : n < 14) {
                in.skip(n);
                break;
            }
            std::vector<std::uint8_t> data(static_cast<std::size_t>(n));
            for (auto& b : data)
                b = in.next();
            if (adobe) {
                m_SawAdobe = true;
                m_AdobeTransform = data[11];
            } else if (data[0] == 'J' && data[1] == 'F' && data[2] == 'I' && data[3] == 'F') {
                m_SawJfif = true;
            }
            break;
        }
        default:
            in.skip(n);
            break;
        }
    }
}

void TiffJpegCodec::checkFrame() const
{
    // Only what the MCU layout covers: one component 1 x 1, or three or
    // four with component 0 (and 3) at the largest factors and the chroma
    // components 1 x 1; every component with its quantisation table.
    const int count = m_Samples;
    bool fits = (count == 1 || count == 3 || count == 4) && (m_BitsPerSample == 8 || m_BitsPerSample == 12);
    for (int c = 0; fits && c < count; ++c) {
        const int h = m_HSampling[std::size_t(c)];
        const int v = m_VSampling[std::size_t(c)];
        fits = h >= 1 && h <= 4 && v >= 1 && v <= 4;
        if (c == 0 || c == 3)
            fits = fits && std::uint32_t(h) == m_HMax && std::uint32_t(v) == m_VMax;
        else
            fits = fits && h == 1 && v == 1;
        // The index comes from a header byte and can be up to 255, so its range is tested before
        // it is used on the array.
        const int q = m_QuantIndex[std::size_t(c)];
        fits = fits && q >= 0 && q < 16 && m_QuantDefined[std::size_t(q)];
    }
    // A single component always equals its own maximum and would pass the loop at 2 x 2, hence the
    // separate test.
    if (count == 1)
        fits = fits && m_HMax == 1 && m_VMax == 1;
    if (!fits)
        throwFileFormatError("Damaged file!");
}

// Lays out one band, that is one row of MCUs. For 100 pixels of three 8-bit samples at 2 x 2, an
// MCU is 16 wide and takes 48 bytes, 7 of them cover the width, and the band has 16 rows of 336
// bytes. Needs the factors checkFrame() has accepted, since it divides by them.
void TiffJpegCodec::sizeBuffers()
{
    const std::uint64_t mcuWidth = 8 * std::uint64_t(m_HMax);
    m_McusAcross = std::size_t((std::uint64_t(m_Width) + mcuWidth - 1) / mcuWidth);
    m_McuBytes = std::size_t(m_BitsPerSample * std::uint64_t(m_Samples) * mcuWidth / 8);
    const std::uint64_t rowBytes = std::uint64_t(m_McusAcross) * m_McuBytes;
    const int bandRows = int(8 * m_VMax);
    const int bandBytes = checkedBandBytes(rowBytes, std::uint64_t(bandRows));
    m_BandRowBytes = std::size_t(rowBytes);
    m_BandBuffer.assign(std::size_t(bandBytes), 0);
    m_BandRows.resize(std::size_t(bandRows));
    // The row pointers point into m_BandBuffer, so they must be set again whenever it is
    // reassigned.
    for (int r = 0; r < bandRows; ++r)
        m_BandRows[std::size_t(r)] = m_BandBuffer.data() + std::size_t(r) * m_BandRowBytes;
    for (int c = 0; c < m_Samples; ++c)
        m_BlockBuffers[std::size_t(c)].assign(std::size_t(m_HSampling[std::size_t(c)]) *
                                                  m_VSampling[std::size_t(c)] * 64,
                                              0.0f);
    m_McuValues.assign(std::size_t(mcuWidth) * bandRows * m_Samples, 0);
    const int width = int(mcuWidth);
    m_LumaAt.resize(std::size_t(width * bandRows));
    m_ChromaAt.resize(m_LumaAt.size());
    for (int y = 0; y < bandRows; ++y)
        for (int x = 0; x < width; ++x) {
            // Component 0 lies block after block, 64 values each. At 2 x 2, pixel x = 9, y = 10 is
            // in block 1 + 2 * 1 = 3, at 3 * 64 + 2 * 8 + 1 = 209.
            m_LumaAt[std::size_t(y * width + x)] = (x / 8 + int(m_HMax) * (y / 8)) * 64 + (y % 8) * 8 + x % 8;
            // The chroma block is stretched over the MCU by repeating samples: the same pixel
            // takes row 5, column 4, index 44.
            m_ChromaAt[std::size_t(y * width + x)] = (y / int(m_VMax)) * 8 + x / int(m_HMax);
        }
}

// Prepares for a new strip or tile. Header flags are cleared before the header is read, and the
// sample range and buffers follow the check because they depend on its frame. Huffman and
// quantisation tables are deliberately not cleared.
void TiffJpegCodec::reset()
{
    m_RestartInterval = 0;
    m_AdobeTransform = 0;
    m_SawJfif = m_SawAdobe = m_RgbIds = m_YccIds = m_Cmyk = false;
    // Emptied first so that, if the header or the check throws, readBytes() finds no band rows and
    // returns 0 instead of using the old layout.
    m_BandRows.clear();
    m_Input.restart(m_pStream);
    readStripHeader();
    checkFrame();
    m_MaxValue = (1 << m_BitsPerSample) - 1;
    // The level shift plus a half for rounding, as samples are later truncated: 128.5 for 8 bits,
    // 2048.5 for 12.
    m_LevelOffset = float((1 << m_BitsPerSample) + 1) * 0.5f;
    sizeBuffers();
    m_BitBuffer = 0;
    m_BitCount = 0;
    m_DcPredictors.fill(0);
    m_McuCount = 0;
    m_RowsDone = 0;
    // Below m_RowsDone, which makes the first readBytes() decode a band.
    m_LastBandRow = -1;
    m_EndOfImage = false;
    m_PaddingBytes = 0;
}

} // namespace Orvik::Document::FileFormat::Codecs
