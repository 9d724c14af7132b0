/*
 * Converts subsampled YCbCr strips to RGB, or single-sample ones to grey, a band of rows at a
 * time. The data comes in units: a block of luma values followed by one value for each further
 * sample. YCbCrBands holds the unit and band buffers, and the two codecs differ only in where the
 * unit bytes come from, the plain strip or the LZW decoder. reset() must run before reading, since
 * it sizes the buffers from the width and subsampling.
 */
#include "fileformats/codecs/tiff/TiffYCbCrCodec.h"

#include "fileformats/tiff/TiffFileStruct.h"
#include "fileformats/codecs/tiff/YCbCrBands.h"

namespace Orvik::Document::FileFormat::Codecs {

// The conversion takes one byte per sample and 128 as the chroma centre, so other depths are
// refused when a codec is constructed.
void YCbCrBands::checkDepth(std::uint32_t bitsPerSample)
{
    if (bitsPerSample != 8)
        throwFileFormatError("Unsupported bit depth!");
}

void YCbCrBands::reset(std::uint32_t width, int samples, int bitsPerSample, int h, int v)
{
    m_BandRows.clear();
    // The directory allows 1, 2 and 4 only.
    auto allowed = [](int f) { return f == 1 || f == 2 || f == 4; };
    if (!allowed(h) || !allowed(v))
        throwFileFormatError("Damaged file!");
    m_MaxValue = (1 << bitsPerSample) - 1;
    // For 8 bits this is 128.5: 128 restores the level taken off before conversion, and the half
    // makes the cut to an integer round to nearest.
    m_LevelOffset = float((1 << bitsPerSample) + 1) * 0.5f;
    m_SubH = h;
    m_SubV = v;
    m_Samples = samples;
    // Rounded up so that a partial unit at the right edge is whole: width 10 with 4 across gives 3
    // units. With three samples the band row is then 36 bytes, wider than the 30 of the image.
    m_Units = std::size_t((std::uint64_t(width) + std::uint64_t(m_SubH) - 1) / std::uint64_t(m_SubH));
    const std::uint64_t length =
        (std::uint64_t(m_Units) * std::uint64_t(m_SubH) * std::uint64_t(samples) * std::uint64_t(bitsPerSample) + 7) / 8;
    const int bandBytes = TiffCodec::checkedBandBytes(length, std::uint64_t(m_SubV));
    m_HSampling.assign(std::size_t(samples), 1);
    m_VSampling.assign(std::size_t(samples), 1);
    if (samples > 0) {
        m_HSampling[0] = m_SubH;
        m_VSampling[0] = m_SubV;
    }
    // A 2 by 2 unit with three samples has 4 luma bytes and 2 chroma bytes, 6 in all.
    m_UnitBytes = std::size_t(m_SubH * m_SubV + std::max(samples - 1, 0));
    const int unitBufferBytes = TiffCodec::checkedBandBytes(m_UnitBytes, m_Units);
    m_RowLength = std::size_t(length);
    m_BandBuffer.assign(std::size_t(bandBytes), 0);
    m_UnitBuffer.assign(std::size_t(unitBufferBytes), 0);
    m_BlockBuffers.resize(std::size_t(samples));
    for (int i = 0; i < samples; ++i)
        m_BlockBuffers[std::size_t(i)].assign(std::size_t(m_HSampling[std::size_t(i)]) * m_VSampling[std::size_t(i)], 0.0f);
    m_BandRows.resize(std::size_t(m_SubV));
    // These point into m_BandBuffer, so they are set after its assign, which may move the storage.
    for (int r = 0; r < m_SubV; ++r)
        m_BandRows[std::size_t(r)] = m_BandBuffer.data() + std::size_t(r) * m_RowLength;
    m_RowsDone = 0;
    m_LastBandRow = -1;
    m_Ended = false;
}

void YCbCrBands::convertBand()
{
    const int h = m_SubH;
    const int v = m_SubV;
    const float top = float(m_MaxValue);
    const float offset = m_LevelOffset;
    // Clamping comes before the cast, as converting an out-of-range float to a byte is undefined.
    // Y and Cr both at 255 give a red of about 433.6, stored as 255.
    auto clamped = [top](float x) { return std::uint8_t(std::min(std::max(x, 0.0f), top)); };
    const std::uint8_t* in = m_UnitBuffer.data();
    for (std::size_t unit = 0; unit < m_Units; ++unit) {
        for (int i = 0; i < m_Samples; ++i) {
            auto& block = m_BlockBuffers[std::size_t(i)];
            for (float& value : block)
                value = float(*in++);
        }
        const std::size_t column = unit * std::size_t(m_Samples) * std::size_t(h);
        if (m_Samples == 3) {
            // The unit has a single Cb and Cr, shared by all its h * v pixels.
            const float cb = m_BlockBuffers[1][0] - 128.0f;
            const float cr = m_BlockBuffers[2][0] - 128.0f;
            for (int j = 0; j < v; ++j) {
                std::uint8_t* row = m_BandRows[std::size_t(j)] + column;
                for (int k = 0; k < h; ++k) {
                    const float y = m_BlockBuffers[0][std::size_t(h * j + k)] - 128.0f;
                    row[3 * k] = clamped(y + 1.402f * cr + offset);
                    row[3 * k + 1] = clamped(y - 0.34414f * cb - 0.71414f * cr + offset);
                    row[3 * k + 2] = clamped(y + 1.772f * cb + offset);
                }
            }
        } else if (m_Samples == 1) {
            // Grey passes through unchanged: 100 becomes 100.5 and is cut back to 100.
            for (int j = 0; j < v; ++j) {
                std::uint8_t* row = m_BandRows[std::size_t(j)] + column;
                for (int k = 0; k < h; ++k)
                    row[k] = clamped(m_BlockBuffers[0][std::size_t(h * j + k)] - 128.0f + offset);
            }
        }
    }
}

TiffYCbCrCodec::TiffYCbCrCodec(TiffFileStruct* tiff)
    : TiffCodec(tiff)
{
    YCbCrBands::checkDepth(tiff->bitsPerSample);
}

void TiffYCbCrCodec::reset()
{
    m_Bands.reset(m_Width, m_Samples, m_BitsPerSample, int(m_pTiff->yCbCrSubSamplingH),
                  int(m_pTiff->yCbCrSubSamplingV));
}

int TiffYCbCrCodec::readBytes(void* buffer, int length)
{
    // A short read is the end of the data: the band it falls in is not
    // delivered.
    return m_Bands.read(static_cast<std::uint8_t*>(buffer), length, m_RowBytes, [this](std::uint8_t* units, int n) {
        return TiffCodec::readBytes(units, n) == n;
    });
}

} // namespace Orvik::Document::FileFormat::Codecs

namespace Orvik::Document::FileFormat::Codecs {

TiffLZWYCbCrCodec::TiffLZWYCbCrCodec(TiffFileStruct* tiff)
    : TiffLZWCodec(tiff)
{
    YCbCrBands::checkDepth(tiff->bitsPerSample);
}

void TiffLZWYCbCrCodec::reset()
{
    // Restarts the decoder at the strip; the bands alone would leave the old dictionary and bits
    // in use.
    TiffLZWCodec::reset();
    m_Bands.reset(m_Width, m_Samples, m_BitsPerSample, int(m_pTiff->yCbCrSubSamplingH),
                  int(m_pTiff->yCbCrSubSamplingV));
}

int TiffLZWYCbCrCodec::readBytes(void* buffer, int length)
{
    return m_Bands.read(static_cast<std::uint8_t*>(buffer), length, m_RowBytes, [this](std::uint8_t* units, int n) {
        // The qualified call reaches the LZW decoder instead of this override. For a positive n
        // that decoder returns n or throws, and it supplies zeros after the End code, so a strip
        // ending early is converted from zero bytes.
        return TiffLZWCodec::readBytes(units, n) == n;
    });
}

} // namespace Orvik::Document::FileFormat::Codecs
