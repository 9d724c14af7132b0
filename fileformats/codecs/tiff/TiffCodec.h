#pragma once
// The base of every TIFF codec and the codec of uncompressed strips: the
// geometry of one strip or tile fixed from the directory, FillOrder bit
// reversal on reads (never on writes; the stream applies it, see
// TiffFileStruct::reverseCodedBits), typed arrays in the stream's byte
// order through the object's own readBytes/writeBytes (so every decoding
// subclass serves them too), and the writer's strip and tile openers.

#include "fileformats/codecs/BaseCodec.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat {
class TiffFileStruct;
}

namespace Orvik::Document::FileFormat::Codecs {

class TiffCodec : public BaseCodec {
public:
    // Throws "Damaged file!" when one decoded row would exceed 2^31 - 1
    // bytes (the product is taken in 64 bits).
    explicit TiffCodec(TiffFileStruct* tiff);

    using BaseCodec::readArray;
    using BaseCodec::writeArray;

    int finish() override { return 0; }
    int readArray(std::uint64_t* items, int count) override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int64_t* items, int count) override;
    int readArray(std::int32_t* items, int count) override;
    int readArray(I24* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const double* items, int count) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint64_t* items, int count) override;
    int writeArray(const std::uint32_t* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;
    virtual void beginStrip(std::uint32_t rows) { (void)rows; }
    virtual void beginTile(std::uint32_t width, std::uint32_t rows)
    {
        (void)width;
        (void)rows;
    }

    std::uint32_t rows() const { return m_Rows; }
    std::uint32_t width() const { return m_Width; }
    std::uint32_t rowBytes() const { return m_RowBytes; }
    std::uint8_t samples() const { return m_Samples; }
    std::uint8_t bitsPerSample() const { return m_BitsPerSample; }
    bool reverseBits() const { return m_ReverseBits; }

    // (width * samples * bits + 7) / 8 in 64 bits; "Damaged file!" beyond
    // 2^31 - 1.
    static std::uint32_t checkedRowBytes(std::uint64_t width, std::uint64_t samples, std::uint64_t bits);
    // rowBytes * rows for a buffer of whole rows; "Damaged file!" beyond
    // 2^31 - 1.
    static int checkedBandBytes(std::uint64_t rowBytes, std::uint64_t rows);
    // Entry i is i with its bits reversed.
    static const std::uint8_t* reversedBitsTable();

protected:
    TiffFileStruct* m_pTiff;
    const std::uint8_t* m_BitOrderTable; // reversal for FillOrder 2, else identity
    std::vector<std::uint8_t> m_SwapScratch;
    std::uint32_t m_Rows;
    std::uint8_t m_Samples;
    std::uint8_t m_BitsPerSample;
    std::uint32_t m_Width;
    std::uint32_t m_RowBytes;
    bool m_ReverseBits;
};

} // namespace Orvik::Document::FileFormat::Codecs
