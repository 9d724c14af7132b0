#pragma once
// The row-by-row reading shared by the BMP and TGA streams: one file row at
// a time through the stream's codec, converted into 8-bit planes at full
// size, subsampled, or at full size with a subsampled preview in one pass.

#include "storage/PixelFormat.h"

#include <cstdint>
#include <functional>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

struct RasterRowSource {
    // Bytes of one decoded file row.
    std::size_t rowBytes = 0;
    // Reads one file row into the buffer; the bytes it delivered.
    std::function<std::size_t(std::uint8_t* row)> read;
    // count output pixels from file pixels 0, step, 2 step, ... into out,
    // laid out as format.
    std::function<void(const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out)> convert;
    DataStorage::PixelFormat format;
    std::uint32_t fileRows = 0;
    bool topDown = false;
};

// The first of 8, 4, 2 for which a side divided by it is still at least
// side, else 1.
std::uint32_t rasterPreviewFactor(std::uint64_t width, std::uint64_t height, std::uint32_t side);

// Reads the rows into full (when not null, every row) and reduced (every
// factor-th row and pixel). A short row that is not the last one read is
// "Read error!"; a short last row keeps what arrived and answers true.
bool readRasterRows(const RasterRowSource& source, DataStorage::PixelPlane* full, DataStorage::PixelPlane& reduced,
                    std::uint32_t factor, DataStorage::ProgressData* progress);

// Fills the Alpha channel of the plane with 255 (no channel: nothing).
void makeOpaque(DataStorage::PixelPlane& plane);
// The Alpha channel holds 0 everywhere.
bool alphaAllZero(const DataStorage::PixelPlane& plane);

} // namespace Orvik::Document::FileFormat
