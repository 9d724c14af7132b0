#pragma once
// The stream of one TGA file: the 18-byte header, image ID, colour map and
// footer, and the pixel rows (plain or run-length packets, any origin) into
// 8-bit gray or RGB planes; the writer's header and rows.

#include "fileformats/BaseReadWrite.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class TgaFileStruct : public BaseReadWrite {
public:
    explicit TgaFileStruct(QIODevice* device);
    ~TgaFileStruct() override;

    static const char kSignature[18];

    // Header, image ID skipped, colour map; refuses with "Bad File Format"
    // what no TGA writer makes: unknown image or map types, depths outside
    // the type's set, empty sides, a header part past the end.
    void readHeader();
    void readColorMap();
    // Files too short for a footer have none.
    void readFooter();

    void readRowsSampled(DataStorage::PixelPlane& plane, std::uint32_t factor, DataStorage::ProgressData* progress);
    void readRowsWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, std::uint32_t side,
                             DataStorage::ProgressData* progress);

    void writeHeader();
    // Rows of the plane by the header fields; the bytes written.
    std::uint64_t writeRows(const DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void writeFooter();

    bool colorMapped() const { return imageType == 1 || imageType == 9; }
    bool truncated() const { return m_Truncated; }

    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;
    std::uint32_t colorMapFirst = 0;
    std::uint32_t colorMapLength = 0;
    std::uint32_t colorMapEntrySize = 0;
    std::uint32_t xOrigin = 0;
    std::uint32_t yOrigin = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool rle = false;
    bool topToBottom = false;
    bool rightToLeft = false;
    qint64 dataOffset = 0;
    std::int32_t colorModel = 2;

    bool footerPresent = false;
    std::uint32_t extensionOffset = 0;
    std::uint32_t developerOffset = 0;

    // Entries as the bytes red, green, blue, alpha (little-endian).
    std::vector<std::uint32_t> palette;

private:
    void readRows(DataStorage::PixelPlane* full, DataStorage::PixelPlane& reduced, std::uint32_t factor,
                  DataStorage::ProgressData* progress);

    bool m_Truncated = false;
};

} // namespace Orvik::Document::FileFormat
