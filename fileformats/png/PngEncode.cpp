// Planes to image data: rows in file order (sequential or Adam7) through
// the PNG row-filter codec into IDAT chunks.

#include "fileformats/png/PngFileStruct.h"

#include "fileformats/png/PngAdam7.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/PngZipCodec.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {
using namespace PngAdam7;
} // namespace

// T must be as wide as the plane's default sample type, since pixels are fetched in that type and
// handed on as T. The header fields and samplesPerPixel have to be set beforehand. A cancel leaves
// by exception, so the codec is then not finished and nothing is flushed.
template <class T>
void PngFileStruct::writeRows(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    auto codec = std::make_shared<Codecs::PngZipCodec>(this, samplesPerPixel, cgbiChunk, level);
    setCodec(codec);
    // The 0x1FFE mask drops bit 13, so alpha enters the format only when requested, even if the
    // plane has it. The codec is built with samplesPerPixel while each pixel here carries e
    // samples, so the two must agree.
    ChannelSet set = ChannelSet(plane.getChannels(ChannelSet(0x3FFFEu)).bits() & 0x1FFEu);
    if (alpha)
        set = ChannelSet(set.bits() | 0x2000u);
    const PixelFormat format(set, plane.defaultType());
    const std::size_t e = std::size_t(format.count());
    const std::size_t W = width, H = height;
    auto write = [&](const T* row, std::size_t count) {
        if constexpr (sizeof(T) == 2)
            codecWriteArray(row, int(count));
        else
            codecWriteBytes(row, int(count));
    };
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(int(H));
    if (interlaceMethod == 0) {
        // One bulk copy per band of 64 rows.
        std::vector<T> band(W * e * kBand);
        for (std::size_t top = 0; top < H; top += kBand) {
            const std::size_t rows = std::min<std::size_t>(kBand, H - top);
            DataStorage::tGetData(plane, IRect{0, int(top), int(W), int(top + rows)}, band.data(), 0, format);
            for (std::size_t r = 0; r < rows; ++r) {
                write(band.data() + r * W * e, W * e);
                stepOrThrowIfCanceled(progress);
            }
        }
    } else {
        std::vector<T> a(W * e + 1), b(W * e + 1);
        for (int p = 0; p < 7; ++p) {
            // Counts rows from kY0 in steps of kDy, rounded up. Adam7's third pass starts at row 4
            // with step 8: height 5 gives (5 + 3) / 8 = 1, height 4 gives 7 / 8 = 0.
            const std::size_t rows = (H + std::size_t(kDy[p] - kY0[p] - 1)) / std::size_t(kDy[p]);
            const std::size_t cols = (W + std::size_t(kDx[p] - kX0[p] - 1)) / std::size_t(kDx[p]);
            if (!rows || !cols)
                continue;
            for (std::size_t y = std::size_t(kY0[p]); y < H; y += std::size_t(kDy[p])) {
                DataStorage::tGetData(plane, IRect{0, int(y), int(W), int(y + 1)}, a.data(), 0, format);
                for (std::size_t i = 0; i < cols; ++i)
                    std::memcpy(&b[i * e], &a[(std::size_t(kX0[p]) + i * std::size_t(kDx[p])) * e], e * sizeof(T));
                write(b.data(), cols * e);
                stepOrThrowIfCanceled(progress);
            }
            // Filters refer to the row above, and each pass counts as a picture of its own, so the
            // next pass must not see this one's last row.
            codec->reset();
        }
    }
    // Finishing comes first so that bytes the codec still holds reach writeBytes before the
    // remainder goes out as the last IDAT chunk.
    codec->finish();
    flushImageData();
}

void PngFileStruct::writeRows8(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    writeRows<std::uint8_t>(plane, alpha, level, progress);
}

void PngFileStruct::writeRows16(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    writeRows<std::uint16_t>(plane, alpha, level, progress);
}

} // namespace Orvik::Document::FileFormat
