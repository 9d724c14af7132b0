#pragma once
// The TIFF save request: compression (JPEG only for 8-bit sources without
// transparency), JPEG quality, byte order, sample layout, and the division
// into one strip, strips or tiles that follows from the image size so that
// no strip exceeds 32 MiB.

#include "fileformats/options/FileSaveOptions.h"

#include <cstdint>

namespace Orvik::Document::FileFormat {

class FileSaveOptionsTiff : public FileSaveOptionsBase {
public:
    FileSaveOptionsTiff(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t width,
                        std::uint32_t height, std::uint32_t sourceFeatures, std::uint32_t lost,
                        const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsTiff() override;

    // JPEG chosen: interleaved samples, strips a multiple of 16 rows within
    // the budget (rounded each time it is chosen).
    void selectJpeg();
    // Another compression chosen after JPEG: strips of any height again.
    void leaveJpeg() { m_MinRowsPerStrip = 1; }
    // The compression of a non-JPEG choice (1, 5, 8, 32773).
    void selectCompression(std::uint16_t code);
    // Transparency kept or not: JPEG is withheld while it is kept.
    void setAlphaKept(bool kept);

    std::uint32_t m_Quality = 100;
    std::uint16_t m_Compression = 1;
    std::uint16_t m_Planar = 1;
    std::int32_t m_ColorModel;
    std::uint16_t m_ByteOrder = 0x4949;
    std::int32_t m_Division = 0;
    std::uint32_t m_TileWidth = 64;
    std::uint32_t m_TileHeight = 64;
    std::uint32_t m_RowsPerStrip = 20;
    std::uint8_t m_CompressionMask = 0x0F;
    bool m_SmallImage = false;
    std::uint16_t m_BitsPerSample = 8;
    bool m_StripsFit = true;
    std::uint32_t m_MinRowsPerStrip = 1;
    std::uint32_t m_MaxRowsPerStrip = 320;

private:
    // The division of the size; JPEG frames have 16-bit sides, so with
    // JPEG wider images are tiled and taller ones never one strip.
    void updateDivision();

    std::uint32_t m_Width;
    std::uint32_t m_Height;
    bool m_EightBit;
};

// Rows of the strip budget: 32 MiB / channels (alpha counted) / bytes per
// sample / width; colour model 0 counts 4 channels.
std::uint32_t tiffStripBudget(int colorModel, int sampleType, std::uint32_t width);

} // namespace Orvik::Document::FileFormat
