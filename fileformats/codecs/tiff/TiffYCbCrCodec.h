#pragma once
// Subsampled YCbCr strips (PhotometricInterpretation 6) of Compression 1
// and 5, read as interleaved 8-bit RGB rows: units of h x v luma samples and one
// Cb and one Cr cover h pixels by v rows and are converted band by band
// with the fixed full-range BT.601 coefficients. Decoding only.

#include "fileformats/codecs/tiff/TiffLZWCodec.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

// The bands and the conversion both YCbCr codecs share.
class YCbCrBands {
public:
    // Only 8-bit samples are units of bytes: anything else is refused with
    // "Unsupported bit depth!".
    static void checkDepth(std::uint32_t bitsPerSample);
    void reset(std::uint32_t width, int samples, int bitsPerSample, int h, int v);
    // Whole rows of rowBytes; fill(buffer, bytes) reads the coded units of
    // one band and returns false when the data ended. The end of the data
    // or a failure gives the rows delivered before that band.
    template <class Fill> int read(std::uint8_t* out, int length, std::uint32_t rowBytes, Fill fill);

private:
    void convertBand();

    int m_MaxValue = 255;
    float m_LevelOffset = 128.5f;
    int m_SubV = 1;
    int m_SubH = 1;
    int m_Samples = 0;
    std::int64_t m_RowsDone = 0;
    std::int64_t m_LastBandRow = -1;
    bool m_Ended = false;
    std::size_t m_RowLength = 0;
    std::size_t m_Units = 0;
    std::size_t m_UnitBytes = 0;
    std::vector<int> m_HSampling;
    std::vector<int> m_VSampling;
    std::vector<std::uint8_t> m_BandBuffer;
    std::vector<std::uint8_t> m_UnitBuffer;
    std::vector<std::uint8_t*> m_BandRows;
    std::vector<std::vector<float>> m_BlockBuffers;
};

class TiffYCbCrCodec : public TiffCodec {
public:
    explicit TiffYCbCrCodec(TiffFileStruct* tiff);

    void reset() override;
    int readBytes(void* buffer, int length) override;

private:
    YCbCrBands m_Bands;
};

// The same over the LZW decoder (Compression 5); FillOrder is not applied.
class TiffLZWYCbCrCodec : public TiffLZWCodec {
public:
    explicit TiffLZWYCbCrCodec(TiffFileStruct* tiff);

    void reset() override;
    int readBytes(void* buffer, int length) override;

private:
    YCbCrBands m_Bands;
};

} // namespace Orvik::Document::FileFormat::Codecs
