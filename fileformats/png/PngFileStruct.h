#pragma once
// The PNG stream: chunks indexed by type and position, the header and the
// ancillary chunks the program understands, image data carried across any
// number of IDAT chunks under their CRC in both directions, and the row
// decoders and encoders over the PNG row-filter codec.

#include "fileformats/BaseReadWrite.h"
#include "storage/ColorHandles.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class PngFileStruct : public BaseReadWrite {
public:
    explicit PngFileStruct(QIODevice* device);
    ~PngFileStruct();

    static const std::uint8_t kSignature[8];

    // Chunk index, header, palette and resolution; the derived model.
    void scanChunks();
    void readImageHeader();
    void readPalette();
    bool readResolution();
    bool readModificationTime();
    // The EXIF orientation of an eXIf chunk, 1 when there is none or it
    // names none of the eight.
    int readExifOrientation();
    bool readTransparency();
    // Leaves profile as it was when the file names none.
    void readColorProfile(DataStorage::ProfileRef& profile);

    // Image data only: the codec's source and sink.
    int readBytes(void* buffer, int length) override;
    int writeBytes(const void* buffer, int length) override;

    void writeImageHeader();
    void writeModificationTime();
    void writeSoftware();
    void writeResolution(std::uint32_t x, std::uint32_t y);
    // No profile at all writes nothing.
    void writeColorProfile(const DataStorage::ProfileRef& profile);
    void writeEnd();

    static std::pair<bool, std::vector<std::uint8_t>> zlibCompress(const QByteArray& bytes);
    // Output stops at the ICC header's size when the data is a profile
    // (limit > 0 caps it further).
    static std::pair<bool, std::vector<std::uint8_t>> zlibDecompress(const QByteArray& bytes, bool raw,
                                                                     std::size_t limit = 0);

    // Decoding (PngDecode.cpp). Planes are replaced before decoding.
    void loadPlaneWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                              std::uint32_t target, DataStorage::ProgressData* progress);
    void loadReducedPlane(DataStorage::PixelPlane& plane, std::uint32_t factor, DataStorage::ProgressData* progress);
    // The image data ended before the last row.
    bool truncated() const { return m_Truncated; }
    // The first of 8, 4, 2 that leaves a side at least target, else 1.
    static std::uint32_t reductionFactor(std::uint32_t width, std::uint32_t height, std::uint32_t target);

    // Encoding (PngEncode.cpp).
    void writeRows8(const DataStorage::PixelPlane& plane, bool alpha, int level, DataStorage::ProgressData* progress);
    void writeRows16(const DataStorage::PixelPlane& plane, bool alpha, int level, DataStorage::ProgressData* progress);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colorType = 0;
    std::uint8_t compressionMethod = 0;
    std::uint8_t filterMethod = 0;
    std::uint8_t interlaceMethod = 0;
    std::uint8_t samplesPerPixel = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    std::uint8_t resolutionUnit = 2;
    std::uint16_t transparentGray = 0;
    std::array<std::uint16_t, 3> transparentRgb{};
    std::vector<std::uint8_t> paletteAlpha;
    std::int32_t colorModel = 0;
    std::int32_t elementType = 0;
    std::multimap<std::uint32_t, qint64> chunks;
    std::vector<std::array<std::uint8_t, 3>> palette;
    QDateTime modificationTime;
    bool cgbiChunk = false;
    std::vector<qint64> idatPositions;

private:
    struct Chunk {
        bool present = false;
        bool crcOk = false;
        QByteArray data;
    };
    // The first chunk of type, whole; data longer than the file is a read
    // error, or absent when optional.
    Chunk fetch(std::uint32_t type, bool optional = false);
    void writeChunk(std::uint32_t type, const QByteArray& data);
    void flushImageData();

    template <int D, class T> void decode(DataStorage::PixelPlane* full, DataStorage::PixelPlane& reduced,
                                          std::uint32_t a, bool alpha, DataStorage::ProgressData* progress);
    template <class T> void writeRows(const DataStorage::PixelPlane& plane, bool alpha, int level,
                                      DataStorage::ProgressData* progress);
    bool readRow(std::uint8_t* row, std::size_t length, int distance);

    std::vector<std::uint8_t> m_Filtered;
    std::vector<std::uint8_t> m_Prior;
    std::vector<std::uint8_t> m_WriteBuffer;
    std::uint32_t m_ChunkBytes = 0;
    std::uint32_t m_NextIdat = 0;
    std::uint32_t m_RunningCrc = 0;
    bool m_Truncated = false;
};

} // namespace Orvik::Document::FileFormat
