/*
 * Moves file rows into pixel planes while holding no more than one band of rows per plane. The
 * reader takes each row from the source's read callback, lets convert lay its pixels out in a band
 * slot, and the band is copied into the plane once it is full or the rows have run out. A full
 * plane and its subsampled preview share one pass, each with a band of its own. Two helpers set or
 * test the Alpha channel as a whole.
 */
#include "fileformats/bmp/RasterRows.h"

#include "fileformats/FileFormatError.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

std::uint32_t rasterPreviewFactor(std::uint64_t width, std::uint64_t height, std::uint32_t side)
{
    // Halving stops once either side reaches the wanted size. For 1000 x 600 and side 256, 8 gives
    // 125 and 75, 4 gives 250 and 150, and 2 gives 500, so the answer is 2.
    std::uint32_t f = 8;
    while (f > 1 && width / f < side && height / f < side)
        f /= 2;
    return f;
}

namespace {

// Rows gathered into bands of up to kBand rows, one bulk copy per band. Rows
// arrive in plane order (top-down files) or the reverse (bottom-up), so a
// bottom-up band fills from its end.
class BandWriter {
public:
    static constexpr int kBand = 64;

    BandWriter(PixelPlane& plane, const PixelFormat& format, bool topDown)
        : m_Plane(plane), m_Format(format), m_TopDown(topDown),
          m_RowBytes(std::size_t(plane.width()) * std::size_t(format.pixelSize())),
          m_Band(m_RowBytes * kBand)
    {
    }
    ~BandWriter() = default;

    // The buffer of the next row, which lands on plane row y.
    std::uint8_t* next(int y)
    {
        if (m_Count == 0)
            m_First = y;
        // Counting slots down keeps a bottom-up band in plane order. With 100 rows, plane rows 99
        // to 36 take slots 63 to 0, then rows 35 to 0 take slots 63 to 28.
        const int slot = m_TopDown ? m_Count : kBand - 1 - m_Count;
        m_Last = y;
        return m_Band.data() + std::size_t(slot) * m_RowBytes;
    }
    void commit()
    {
        if (++m_Count == kBand)
            flush();
    }
    void flush()
    {
        if (!m_Count)
            return;
        // In a bottom-up band the row added last is the topmost, and the unused slots lie before
        // it.
        const int top = m_TopDown ? m_First : m_Last;
        const std::uint8_t* data = m_Band.data() + (m_TopDown ? 0 : std::size_t(kBand - m_Count) * m_RowBytes);
        DataStorage::tSetData(m_Plane, IRect{0, top, m_Plane.width(), top + m_Count}, data, 0, m_Format);
        m_Count = 0;
    }

private:
    PixelPlane& m_Plane;
    // A reference, so the format must outlive the writer.
    const PixelFormat& m_Format;
    bool m_TopDown;
    std::size_t m_RowBytes;
    std::vector<std::uint8_t> m_Band;
    int m_Count = 0;
    int m_First = 0;
    int m_Last = 0;
};

} // namespace

bool readRasterRows(const RasterRowSource& source, PixelPlane* full, PixelPlane& reduced, std::uint32_t f,
                    ProgressData* progress)
{
    if (f == 0)
        f = 1;
    const std::uint32_t H = source.fileRows;
    const int rw = reduced.width();
    const int rh = reduced.height();
    const std::uint32_t W = full ? std::uint32_t(full->width()) : 0u;
    std::vector<std::uint8_t> row(source.rowBytes, 0);
    std::unique_ptr<BandWriter> fullBand;
    if (full)
        fullBand = std::make_unique<BandWriter>(*full, source.format, source.topDown);
    BandWriter smallBand(reduced, source.format, source.topDown);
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
            // Beyond the bytes delivered the buffer still holds the previous row, so the tail is
            // cleared before it is converted.
            std::memset(row.data() + got, 0, source.rowBytes - got);
            complete = false;
        }
        if (full) {
            const int py = source.topDown ? int(y) : int(H - 1 - y);
            source.convert(row.data(), 1, W, fullBand->next(py));
            fullBand->commit();
            stepOrThrowIfCanceled(progress);
        }
        // With a full plane, reduced needs the file rows divided by f, rounded up: 10 rows at f =
        // 4 keep rows 0, 4 and 8.
        if (y % f == 0) {
            const int Y = int(y / f);
            const int py = source.topDown ? Y : rh - 1 - Y;
            source.convert(row.data(), f, std::uint32_t(rw), smallBand.next(py));
            smallBand.commit();
            if (!full)
                stepOrThrowIfCanceled(progress);
        }
    }
    // The destructor writes nothing, so a partly filled last band reaches the plane only here.
    if (fullBand)
        fullBand->flush();
    smallBand.flush();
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
    // Starts at 1 so that only a 0 reported by the channel counts; a plane without Alpha answers
    // false.
    std::uint8_t value = 1;
    return ch && ch->isUniform(&value) && value == 0;
}

} // namespace Orvik::Document::FileFormat
