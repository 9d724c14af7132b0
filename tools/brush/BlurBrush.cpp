/*
 * Blurs the part of a mask that a stroke has newly covered. blurStroke finds the pixels whose
 * coverage changed, copies the coverage and both masks into scratch buffers, lets blurMasked
 * replace the marked pixels and writes the result back. prepare has to come first, since it fills
 * the kernels and the margin; with empty kernels no pixel changes. The scratch buffers belong to
 * the object, so two calls of blurStroke on one object must not overlap.
 */
#include "tools/brush/BlurBrush.h"

#include "processing/GaussKernel.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/ParallelFor.h"
#include "storage/PixelTransfer.h"
#include "tools/brush/SampleValues.h"

#include <algorithm>
#include <cmath>

namespace Orvik {

using namespace DataStorage;

// Only ones are written, so the caller clears the map first; after a cancel it is filled only in
// part.
void CoverageCompare::run() const
{
    if (rect.isEmpty() || !coverage || !lastCoverage)
        return;
    const int width = rect.width();
    // right and bottom are exclusive. Subtracting 1 keeps a rectangle that ends on a tile border
    // out of the next tile.
    for (int row = rect.top / kTileSize; row <= (rect.bottom - 1) / kTileSize; ++row)
        for (int column = rect.left / kTileSize; column <= (rect.right - 1) / kTileSize; ++column) {
            // The one tile number is used for both channels, so they must share the same tile
            // layout.
            const int tile = coverage->tileNumber(column, row);
            const IRect part = coverage->tileRect(tile).intersected(rect);
            DataChannel::TileReadOnly a(coverage, tile), b(lastCoverage, tile);
            const std::uint16_t* pa = a.dataAs<std::uint16_t>();
            const std::uint16_t* pb = b.dataAs<std::uint16_t>();
            const int tx = column * kTileSize, ty = row * kTileSize;
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) {
                    // Indexed from the tile's own corner with a full tile width per row, even
                    // where the clipped part is narrower.
                    const std::size_t i = std::size_t(y - ty) * kTileSize + std::size_t(x - tx);
                    if (pa[i] != pb[i])
                        map[std::size_t(y - rect.top) * std::size_t(width) + std::size_t(x - rect.left)] = 1;
                }
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
        }
}

void BlurBrush::prepare(float blurRadius)
{
    // Step 0 has no kernel: without coverage a pixel is not blurred.
    kernels_[0].clear();
    // Sigma grows linearly with the step: for a radius of 10, step 51 gets 51 * 10 / 255 = 2
    // pixels.
    for (int t = 1; t < 256; ++t)
        makeGaussKernel(kernels_[std::size_t(t)], float(t) * blurRadius / 255.0f, kMaxKernel);
    // Half of a window about six sigma wide, kept between 1 and 64: radius 2 gives 13 / 2 = 6,
    // radius 0 gives 3 / 2 = 1.
    margin_ = std::min(64, std::max(3, roundToInt(6.0f * blurRadius) + 1) / 2);
}

void BlurBrush::blurStroke(const IRect& bounds, const DataChannel& coverage, const DataChannel& lastCoverage,
                           const DataChannel& baseMask, DataChannel& workingMask)
{
    const IRect limit = baseMask.rect();
    // e is the area read, with the margin around the bounds; r is the area written and lies within
    // e.
    IRect e(bounds.left - margin_, bounds.top - margin_, bounds.right + margin_, bounds.bottom + margin_);
    e.intersect(limit);
    IRect r = bounds;
    r.intersect(limit);
    r.intersect(workingMask.rect());
    r.intersect(coverage.rect());
    if (r.isEmpty() || e.isEmpty())
        return;
    const std::size_t rn = std::size_t(r.width()) * std::size_t(r.height());
    changed_.assign(rn, 0);
    CoverageCompare{&coverage, &lastCoverage, r, changed_.data(), nullptr}.run();

    const int type = workingMask.type();
    if (baseMask.type() != type || (type != kTypeUInt8 && type != kTypeUInt16 && type != kTypeFloat))
        return;
    const std::size_t es = std::size_t(elementSize(type));
    coverageBuffer_.resize(rn);
    getData(coverage, r, coverageBuffer_.data(), 0);
    source_.resize(std::size_t(e.width()) * std::size_t(e.height()) * es);
    getData(baseMask, e, source_.data(), 0);
    destination_.resize(rn * es);
    // The current working mask is loaded first, so pixels that blurMasked skips are written back
    // unchanged.
    getData(workingMask, r, destination_.data(), 0);
    switch (type) {
    case kTypeUInt8: blurMasked<std::uint8_t>(r, e); break;
    case kTypeUInt16: blurMasked<std::uint16_t>(r, e); break;
    default: blurMasked<float>(r, e); break;
    }
    setData(workingMask, r, destination_.data(), 0);
}

template <class T> void BlurBrush::blurMasked(const IRect& r, const IRect& e)
{
    const T* src = reinterpret_cast<const T*>(source_.data());
    T* dst = reinterpret_cast<T*>(destination_.data());
    const int rw = r.width(), ew = e.width();
    // Rows can run in parallel because each pixel writes its own element of dst and the source is
    // only read.
    parallel_for(std::uint32_t(r.top), std::uint32_t(r.bottom), [&](std::uint64_t from, std::uint64_t to) {
        for (int y = int(from); y < int(to); ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::size_t i = std::size_t(y - r.top) * std::size_t(rw) + std::size_t(x - r.left);
                if (!changed_[i])
                    continue;
                // Scales 16-bit coverage to a kernel step, rounding down: 65535 gives 255, 32768
                // gives 127, and anything below 257 gives 0 and leaves the pixel alone.
                const int t = int(std::uint32_t(coverageBuffer_[i]) * 255u / 65535u);
                if (t == 0)
                    continue;
                const std::vector<float>& k = kernels_[std::size_t(t)];
                if (k.empty())
                    continue;
                // The kernel index runs from 0 to 2h, which needs an odd length: 7 weights give h
                // = 3 and indices 0 to 6.
                const int h = int(k.size()) / 2;
                // Clipping to e keeps the reads inside source_, also for a kernel that reaches
                // beyond the margin.
                const int y0 = std::max(y - h, e.top), y1 = std::min(y + h + 1, e.bottom);
                const int x0 = std::max(x - h, e.left), x1 = std::min(x + h + 1, e.right);
                // The window is a product of two kernels; clipped at the
                // image edge its weights are renormalised.
                float sumX = 0.0f;
                for (int xx = x0; xx < x1; ++xx)
                    sumX += k[std::size_t(xx - x + h)];
                float value = 0.0f, sumY = 0.0f;
                for (int yy = y0; yy < y1; ++yy) {
                    const T* line = src + std::size_t(yy - e.top) * std::size_t(ew);
                    float row = 0.0f;
                    for (int xx = x0; xx < x1; ++xx)
                        row += k[std::size_t(xx - x + h)] * float(line[xx - e.left]);
                    const float ky = k[std::size_t(yy - y + h)];
                    value += ky * row;
                    sumY += ky;
                }
                // sumX * sumY is the total weight of the clipped window, so a mask of one constant
                // value keeps that value at the edge.
                dst[i] = BrushDetail::storeSample<T>(value / (sumX * sumY));
            }
    }, 8);
}

} // namespace Orvik
