#pragma once
// The stream of one BMP file: file and info headers (12-byte core, 40, 108
// and 124 bytes), palette, embedded or named profile, the codec of the
// compression, and the pixel rows into 8-bit gray or RGB planes with alpha.

#include "fileformats/BaseReadWrite.h"
#include "storage/ColorHandles.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class BmpFileStruct : public BaseReadWrite {
public:
    explicit BmpFileStruct(QIODevice* device);
    ~BmpFileStruct() override;

    static constexpr std::uint32_t kEmbeddedProfile = 0x4D424544u; // "MBED"
    static constexpr std::uint32_t kSrgbSpace = 0x73524742u;       // "sRGB"

    // Seeks to 0, reads the file header, then readInfoHeader; pixel data
    // placed inside the headers is refused.
    void readHeaders();
    // Info header and palette; sets colorModel. Sizes and sides are checked
    // here, before anything is made for them.
    void readInfoHeader();
    // Never throws; true when it set the profile from the header.
    bool readProfile(DataStorage::ProfileRef& profile);
    void selectCodec(std::uint32_t compression, std::uint16_t bits);

    void readPlaneSampled(DataStorage::PixelPlane& plane, std::uint32_t factor, DataStorage::ProgressData* progress);
    void readPlaneWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, std::uint32_t side,
                              DataStorage::ProgressData* progress);
    void writeHeaders();

    std::uint32_t planeWidth() const { return std::uint32_t(width); }
    std::uint32_t planeHeight() const { return height < 0 ? std::uint32_t(-std::int64_t(height)) : std::uint32_t(height); }
    // The last row was short: the rows that arrived are kept.
    bool truncated() const { return m_Truncated; }

    std::int32_t colorModel = 0;

    std::uint16_t signature = 0;
    std::uint32_t fileSize = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t dataOffset = 0;

    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t xPelsPerMeter = 0;
    std::uint32_t yPelsPerMeter = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    std::uint32_t masks[4] = {};
    std::uint32_t colorSpaceType = 0;
    std::uint32_t endpoints[9] = {};
    std::uint32_t gamma[3] = {};
    std::uint32_t intent = 0;
    std::uint32_t profileOffset = 0;
    std::uint32_t profileSize = 0;
    std::uint32_t reserved = 0;

    // Entries as the file bytes blue, green, red, reserved (little-endian).
    std::vector<std::uint32_t> palette;

private:
    void readRows(DataStorage::PixelPlane* full, DataStorage::PixelPlane& reduced, std::uint32_t factor,
                  DataStorage::ProgressData* progress);

    bool m_Truncated = false;
};

} // namespace Orvik::Document::FileFormat
