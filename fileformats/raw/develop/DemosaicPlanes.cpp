// The plane side of the demosaics: rows move between the plane and the
// kernels through the interleaved bulk copies, one progress step per row.

#include "fileformats/FileFormatError.h"
#include "fileformats/raw/develop/DemosaicKernels.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

class PlaneRows : public RowStream {
public:
    PlaneRows(PixelPlane& plane, const PixelFormat& format, ProgressData* progress)
        : plane_(plane), format_(format), progress_(progress)
    {
    }
    void read(int y, float* pixels) override
    {
        DataStorage::tGetData(plane_, IRect{0, y, plane_.width(), y + 1}, pixels, 0, format_);
    }
    void write(int y, const float* pixels) override
    {
        DataStorage::tSetData(plane_, IRect{0, y, plane_.width(), y + 1}, pixels, 0, format_);
    }
    void rowDone() override { stepOrThrowIfCanceled(progress_); }

private:
    PixelPlane& plane_;
    PixelFormat format_;
    ProgressData* progress_;
};

const PixelFormat& rgbFloat()
{
    static const PixelFormat format(std::vector<int>{DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue},
                                    -3);
    return format;
}

// The record's pattern as count indices (missing entries green).
template <std::size_t N> std::array<std::uint8_t, N> patternOf(const QByteArray& cfa)
{
    std::array<std::uint8_t, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        p[i] = i < std::size_t(cfa.size()) ? std::uint8_t(cfa[int(i)]) : 1;
    return p;
}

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
    static const PixelFormat gmcy(std::vector<int>{DataStorage::kChGreen, 5, 6, 7}, -3);
    const auto pattern = patternOf<16>(cfaPattern);
    runKernel(plane, gmcy, progress,
              [&](RowStream& rows) { demosaicGmcyRows(rows, plane.width(), plane.height(), pattern.data()); });
}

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
    plane.swap(target);
}

} // namespace Orvik::Document::FileFormat
