#pragma once
// Baseline JPEG strips and tiles of TIFF Compression 7, encoding side:
// the tables once as the JPEGTables bytes (Annex K tables scaled by the
// quality), then per strip or tile an abbreviated stream (SOI, SOF0, SOS,
// entropy-coded data, EOI). 8-bit samples of 1 (gray), 3 (RGB as YCbCr;
// any other three, such as CIELab, as they are, marked so by an Adobe
// segment) or 4 (CMYK as it is) components; YCbCr luma samples by the
// directory's YCbCrSubSampling, everything else at 1 x 1. Only Cb and Cr
// take the chrominance quantisation table. Encoded band by band.

#include "fileformats/codecs/tiff/TiffCodec.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

class TiffJpegEncoder : public TiffCodec {
public:
    // Quality 0 to 100 (0 as 1, above 100 as 100). A frame side above
    // 65535 cannot be coded: "Image too large for JPEG".
    TiffJpegEncoder(TiffFileStruct* tiff, std::uint32_t quality);

    std::vector<std::uint8_t> makeJpegTables() const;
    void beginStrip(std::uint32_t rows) override;
    void beginTile(std::uint32_t width, std::uint32_t rows) override;
    // Whole rows of interleaved samples.
    int writeBytes(const void* buffer, int length) override;
    int finish() override;

    // Zig-zag order; [0] luminance, [1] chrominance.
    const std::array<std::array<std::uint16_t, 64>, 2>& quantTables() const { return m_QuantTables; }

    struct CodeTable {
        std::array<std::uint32_t, 256> code{};
        std::array<std::uint8_t, 256> size{}; // 0: symbol absent
    };
    // From the 16 counts and the symbols (T.81 Annex C); "Bad huff table".
    static CodeTable buildCodeTable(const std::uint8_t* counts, const std::uint8_t* symbols, bool dc);

private:
    void sizeBuffers();
    void writeHeader();
    void encodeBand();
    void encodeMcu(std::size_t column);
    void encodeBlock(const float* block, int component);
    void putBits(std::uint32_t code, int size);
    void flushBits();
    void flushOutput();

    std::array<std::array<std::uint16_t, 64>, 2> m_QuantTables{};
    // The same as floats in natural order.
    std::array<std::array<float, 64>, 2> m_QuantNatural{};
    std::array<CodeTable, 4> m_EncoderTables;
    std::array<std::uint8_t, 4> m_HSampling{{1, 1, 1, 1}};
    std::array<std::uint8_t, 4> m_VSampling{{1, 1, 1, 1}};
    std::array<int, 4> m_QuantIndex{{0, 1, 1, 0}};
    std::array<int, 4> m_DcIndex{{0, 1, 1, 0}};
    std::array<int, 4> m_AcIndex{{0, 1, 1, 0}};
    std::array<int, 4> m_DcPredictors{};
    // Three components go through the RGB to YCbCr transform only when the
    // directory says YCbCr: readers take the others' components as stored.
    bool m_ToYCbCr = false;
    std::uint32_t m_HMax = 1;
    std::uint32_t m_VMax = 1;
    std::int64_t m_RowsDone = 0;
    std::int64_t m_LastBandRow = 7;
    bool m_BandPending = false;
    // Bits not yet written, fewer than 32 after each code.
    std::uint64_t m_BitBuffer = 0;
    int m_BitCount = 0;
    std::size_t m_BandRowBytes = 0;
    std::size_t m_McusAcross = 0;
    std::vector<std::uint8_t> m_BandBuffer;
    std::vector<std::uint8_t*> m_BandRows;
    // Blocks of one MCU: component 0's, then 1, 2, 3.
    std::vector<float> m_Blocks;
    // Header bytes, then the entropy-coded bytes of the bands so far.
    std::vector<std::uint8_t> m_Output;
    std::vector<std::uint8_t> m_Coded;
    std::size_t m_CodedLength = 0;
};

} // namespace Orvik::Document::FileFormat::Codecs
