// The plane side of the demosaics: rows move between the plane and the
// kernels through the interleaved bulk copies, one progress step per row.

#include "fileformats/FileFormatError.h"
#include "fileformats/raw/develop/DemosaicKernels.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Rows of a plane, moved in strips of one tile row (64 rows) so each bulk
// copy spans whole tiles. The kernels read every row before they write it
// and write in order, so a strip is fetched before any of its rows is
// written, and a written strip goes back once its last row is in.
class PlaneRows : public RowStream {
public:
    PlaneRows(PixelPlane& plane, const PixelFormat& format, ProgressData* progress)
        : plane_(plane), format_(format), progress_(progress),
          rowSize_(std::size_t(plane.width()) * std::size_t(format.pixelSize()))
    {
    }
    ~PlaneRows() override
    {
        // A kernel that stopped early (cancelled) leaves its finished rows written.
        try {
            // An exception leaving a destructor would end the process, so a failure here is
            // dropped. Full strips have already gone back from write, where a failure still
            // reaches the caller.
            flush();
        } catch (...) {
        }
    }
    void read(int y, float* pixels) override
    {
        // Row 70 loads the strip from 64 to 127, or to the last row of a shorter plane. Going back
        // to an earlier strip would fetch it again and see rows already written, so kernels keep
        // the rows they reuse.
        if (y < readTop_ || y >= readTop_ + kStrip) {
            readTop_ = y - y % kStrip;
            const int bottom = std::min(readTop_ + kStrip, plane_.height());
            readStrip_.resize(rowSize_ * std::size_t(bottom - readTop_));
            DataStorage::tGetData(plane_, IRect{0, readTop_, plane_.width(), bottom}, readStrip_.data(), 0, format_);
        }
        std::memcpy(pixels, readStrip_.data() + rowSize_ * std::size_t(y - readTop_), rowSize_);
    }
    void write(int y, const float* pixels) override
    {
        // Rows must arrive in ascending order without gaps, since flush stores everything from
        // writeTop_ to writeEnd_ and a skipped row would carry stale bytes.
        if (y < writeTop_ || y >= writeTop_ + kStrip) {
            flush();
            writeTop_ = y - y % kStrip;
            writeStrip_.resize(rowSize_ * kStrip);
        }
        std::memcpy(writeStrip_.data() + rowSize_ * std::size_t(y - writeTop_), pixels, rowSize_);
        writeEnd_ = y + 1;
        // A plane of 100 rows is stored after row 63 and again after row 99, so a completed run
        // leaves nothing for the destructor.
        if (writeEnd_ == std::min(writeTop_ + kStrip, plane_.height()))
            flush();
    }
    // A cancellation thrown here passes up through the kernel and unwinds this object, whose
    // destructor stores the finished rows.
    void rowDone() override { stepOrThrowIfCanceled(progress_); }

private:
    static constexpr int kStrip = 64;

    // Does nothing when no row is pending. The marks are reset only after the copy succeeds, so if
    // it throws, the destructor tries the same rows once more.
    void flush()
    {
        if (writeEnd_ > writeTop_)
            DataStorage::tSetData(plane_, IRect{0, writeTop_, plane_.width(), writeEnd_}, writeStrip_.data(), 0,
                                  format_);
        writeEnd_ = writeTop_ = -kStrip;
    }

    PixelPlane& plane_;
    PixelFormat format_;
    ProgressData* progress_;
    std::size_t rowSize_;
    std::vector<std::uint8_t> readStrip_, writeStrip_;
    // At -64 the strips end just before row 0, so the first read or write finds no strip and opens
    // one.
    int readTop_ = -kStrip, writeTop_ = -kStrip, writeEnd_ = -kStrip;
};

// The channel order must match the triples the kernels index by 0, 1 and 2. The object is built on
// first use and shared by later calls.
const PixelFormat& rgbFloat()
{
    static const PixelFormat format(std::vector<int>{DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue},
                                    -3);
    return format;
}

// The record's pattern as count indices (missing entries green).
template <std::size_t N> std::array<std::uint8_t, N> patternOf(const QByteArray& cfa)
{
    // Bytes past N are ignored, and a 4-byte pattern with N = 16 gets entries 4 to 15 set to 1.
    // Values are not checked here; the Bayer kernel folds those above 2 itself.
    std::array<std::uint8_t, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        p[i] = i < std::size_t(cfa.size()) ? std::uint8_t(cfa[int(i)]) : 1;
    return p;
}

// Runs one kernel in place on the plane, with a step for each row. rows is declared after the
// stage, so its last strip is stored before the stage closes, also when the kernel throws.
template <class Kernel>
void runKernel(PixelPlane& plane, const PixelFormat& format, ProgressData* progress, Kernel&& kernel)
{
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(plane.height());
    PlaneRows rows(plane, format, progress);
    kernel(rows);
}

} // namespace

void DemosaicBayerDirectional(PixelPlane& plane, const QByteArray& cfaPattern, ProgressData* progress)
{
    // The kernel makes the same test, but returning here also avoids opening a progress stage for
    // a plane that stays unchanged.
    if (plane.width() < kBayerMinWidth || plane.height() < kBayerMinHeight)
        return;
    const auto pattern = patternOf<16>(cfaPattern);
    runKernel(plane, rgbFloat(), progress,
              [&](RowStream& rows) { demosaicBayerRows(rows, plane.width(), plane.height(), pattern.data()); });
}

void DemosaicXTrans(PixelPlane& plane, const QByteArray& cfaPattern, ProgressData* progress)
{
    if (plane.width() < kXTransMinWidth || plane.height() < kXTransMinHeight)
        return;
    const auto pattern = patternOf<36>(cfaPattern);
    runKernel(plane, rgbFloat(), progress,
              [&](RowStream& rows) { demosaicXTransRows(rows, plane.width(), plane.height(), pattern.data()); });
}

void DemosaicStaggered(PixelPlane& plane, const QByteArray& cfaPattern, ProgressData* progress)
{
    if (plane.width() < kStaggeredMinWidth || plane.height() < kStaggeredMinHeight)
        return;
    const auto pattern = patternOf<16>(cfaPattern);
    runKernel(plane, rgbFloat(), progress,
              [&](RowStream& rows) { demosaicStaggeredRows(rows, plane.width(), plane.height(), pattern.data()); });
}

void DemosaicGMCY(PixelPlane& plane, const QByteArray& cfaPattern, ProgressData* progress)
{
    if (plane.width() < kGmcyMinSide || plane.height() < kGmcyMinSide)
        return;
    // The kernel addresses the quadruple by pattern index 0 to 3, so the order of these channels
    // has to agree with the pattern.
    static const PixelFormat gmcy(std::vector<int>{DataStorage::kChGreen, 5, 6, 7}, -3);
    const auto pattern = patternOf<16>(cfaPattern);
    runKernel(plane, gmcy, progress,
              [&](RowStream& rows) { demosaicGmcyRows(rows, plane.width(), plane.height(), pattern.data()); });
}

// The output has another size, so it is built in a second plane. A cancelled run leaves the
// original untouched, since source is only read and the swap is not reached.
void ResampleStaggeredPlane(PixelPlane& plane, ProgressData* progress)
{
    if (plane.width() < kStaggeredMinWidth || plane.height() < kStaggeredMinHeight)
        return;
    const StaggeredSize size = staggeredOutputSize(plane.width(), plane.height());
    PixelPlane target(DataStorage::ChannelSet(0x201Cu), -3, ISize{size.width, size.height});
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(size.height);
    PlaneRows source(plane, rgbFloat(), nullptr);
    PlaneRows out(target, rgbFloat(), progress);
    resampleStaggeredRows(source, out, plane.width(), plane.height());
    // out still refers to target, which holds the old pixels after the swap. That does no harm
    // because writing the last row has already flushed out, leaving its destructor nothing to
    // store.
    plane.swap(target);
}

} // namespace Orvik::Document::FileFormat
