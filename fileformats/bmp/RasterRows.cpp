#include "fileformats/bmp/RasterRows.h"

#include "fileformats/FileFormatError.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

std::uint32_t rasterPreviewFactor(std::uint64_t width, std::uint64_t height, std::uint32_t side)
{
    std::uint32_t f = 8;
    while (f > 1 && width / f < side && height / f < side)
        f /= 2;
    return f;
}

bool readRasterRows(const RasterRowSource& source, PixelPlane* full, PixelPlane& reduced, std::uint32_t f,
                    ProgressData* progress)
{
    if (f == 0)
        f = 1;
    const std::size_t pixelSize = std::size_t(source.format.pixelSize());
    const std::uint32_t H = source.fileRows;
    const int rw = reduced.width();
    const int rh = reduced.height();
    const std::uint32_t W = full ? std::uint32_t(full->width()) : 0u;
    std::vector<std::uint8_t> row(source.rowBytes, 0);
    std::vector<std::uint8_t> fullRow(std::size_t(W) * pixelSize);
    std::vector<std::uint8_t> smallRow(std::size_t(rw) * pixelSize);
    // Rows read: all of them with a full plane, else up to the last kept one.
    const std::uint64_t lastRow = full ? std::uint64_t(H) - 1 : std::uint64_t(f) * std::uint64_t(rh - 1);
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(full ? int(H) : rh);
    bool complete = true;
    for (std::uint64_t y = 0; y <= lastRow; ++y) {
        const std::size_t got = source.read(row.data());
        if (got < source.rowBytes) {
            if (y != lastRow)
                throwFileFormatError("Read error!");
            std::memset(row.data() + got, 0, source.rowBytes - got);
            complete = false;
        }
        const bool kept = y % f == 0;
        if (full) {
            source.convert(row.data(), 1, W, fullRow.data());
            const int py = source.topDown ? int(y) : int(H - 1 - y);
            DataStorage::tSetData(*full, IRect{0, py, int(W), py + 1}, fullRow.data(), 0, source.format);
            stepOrThrowIfCanceled(progress);
        }
        if (kept) {
            const int Y = int(y / f);
            source.convert(row.data(), f, std::uint32_t(rw), smallRow.data());
            const int py = source.topDown ? Y : rh - 1 - Y;
            DataStorage::tSetData(reduced, IRect{0, py, rw, py + 1}, smallRow.data(), 0, source.format);
            if (!full)
                stepOrThrowIfCanceled(progress);
        }
    }
    return complete;
}

void makeOpaque(PixelPlane& plane)
{
    const std::uint8_t opaque = 255;
    if (DataStorage::DataChannel* ch = plane.getChannelForOverwrite(DataStorage::kChAlpha))
        ch->fillRect(ch->rect(), &opaque);
}

bool alphaAllZero(const PixelPlane& plane)
{
    const DataStorage::DataChannel* ch = plane.getChannel(DataStorage::kChAlpha);
    std::uint8_t value = 1;
    return ch && ch->isUniform(&value) && value == 0;
}

} // namespace Orvik::Document::FileFormat
