/*
 * Cuts a rectangle or region into a grid of near-equal blocks, reads each with its margin into a
 * buffer, hands it to a virtual filter and writes back only the inner part. The buffers are
 * allocated once per run and reused, with rows packed to the width of the current block.
 * Cancellation is tested after each read and each write, and a filter that returns false ends the
 * run too. Blocks written before such a stop stay in the destination.
 */
#include "algorithms/MegatileProcessing.h"

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace Orvik {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Area as the progress weights use it: 0 for an empty rectangle.
long long rectArea(const IRect& r)
{
    return r.isEmpty() ? 0 : (long long)r.width() * r.height();
}

// Running without a progress record is allowed and can't be cancelled.
bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

} // namespace

// Rounds to the nearest count, so a short remainder is spread over the blocks instead of forming a
// sliver: 1535 gives 2047 / 1024 = 1 block, 1536 gives 2048 / 1024 = 2. The lower limit of 1 keeps
// megatileEdge from dividing by zero on an empty extent.
int megatileCount(int extent, int nominal)
{
    return std::max(1, int((std::int64_t(extent) + nominal / 2) / nominal));
}

int megatileEdge(int extent, int nominal)
{
    // Rounding up guarantees that n blocks cover the extent. For 2561, n is 3 and the edge 2563 /
    // 3 = 854; three blocks reach 2562, so the last one is clipped to 853.
    const int n = megatileCount(extent, nominal);
    return int((std::int64_t(extent) + n - 1) / n);
}

template <class TSrc, class TDst>
MegatileProcessing<TSrc, TDst>::MegatileProcessing(const PixelPlane* source, PixelPlane* destination,
                                                   ChannelSet channels, int channelCount)
    : m_source(source), m_destination(destination), m_channels(channels), m_channelCount(channelCount)
{
}

template <class TSrc, class TDst> MegatileProcessing<TSrc, TDst>::~MegatileProcessing() = default;

template <class TSrc, class TDst>
bool MegatileProcessing<TSrc, TDst>::run(const IRect& rectIn, ProgressData* progress)
{
    IRect rect = rectIn;
    // Samples outside the source are dropped, and having nothing left to filter counts as success.
    rect.intersect(m_source->rect());
    if (rect.isEmpty() || m_channelCount <= 0)
        return true;
    const int w = rect.width(), h = rect.height();
    const int bw = megatileEdge(w), bh = megatileEdge(h);
    // Cannot happen with the block rule above; guards the fixed buffers.
    if (bw + 2 * kMegatileMargin > kMegatileBufferSide || bh + 2 * kMegatileMargin > kMegatileBufferSide)
        throw std::logic_error("MegatileProcessing: block larger than its buffer");

    const auto stage = ProgressData::scopedStage(progress);
    const PixelFormat srcFormat(m_channels, m_source->defaultType());
    const PixelFormat dstFormat(m_channels, m_destination->defaultType());
    const std::size_t n = std::size_t(m_channelCount);
    // The largest outer block: an inner block and both margins (clipped at
    // the source's edges), not the fixed maximum, which small images pay for.
    std::vector<TSrc> srcBuf(n * std::size_t(bw + 2 * kMegatileMargin) * std::size_t(bh + 2 * kMegatileMargin));
    std::vector<TDst> dstBuf(std::size_t(bw) * bh * n);
    const double total = double(rectArea(rect));

    for (int y = rect.top; y < rect.bottom; y += bh) {
        for (int x = rect.left; x < rect.right; x += bw) {
            IRect inner(x, y, x + bw, y + bh);
            inner.intersect(rect);
            // At the source's edges the margin is cut off, so outer may extend less than
            // kMegatileMargin beyond inner on some sides. A filter has to work out where inner
            // lies from the two rectangles, not from the constant.
            IRect outer(inner.left - kMegatileMargin, inner.top - kMegatileMargin, inner.right + kMegatileMargin,
                        inner.bottom + kMegatileMargin);
            outer.intersect(m_source->rect());
            // The inner blocks tile rect without overlap, so the phase weights add up to 1.
            if (progress)
                progress->beginPhase(double(rectArea(inner)) / total);
            // The stride follows this block's outer width, not the allocated width, so it differs
            // between edge and middle blocks.
            tGetData(*m_source, outer, srcBuf.data(), unsigned(outer.width() * n * sizeof(TSrc)), srcFormat);
            if (cancelled(progress))
                return false;
            if (!processMegatile(outer, srcBuf.data(), inner, dstBuf.data(), progress))
                return false;
            tSetData(*m_destination, inner, dstBuf.data(), unsigned(inner.width() * n * sizeof(TDst)), dstFormat);
            if (cancelled(progress))
                return false;
        }
    }
    return true;
}

// The template bodies are visible only here: another pair of sample types needs its own
// instantiation in this place, or its users fail to link.
template class MegatileProcessing<unsigned char, unsigned char>;

namespace DataStorage {

// A negative margin becomes 0, so the padded rectangle in run() is never smaller than the inner
// one.
template <class T, int Nominal>
MegatileProcessing<T, Nominal>::MegatileProcessing(DataChannel* destination, const DataChannel& source, int margin)
    : m_destination(destination), m_source(source), m_margin(std::max(margin, 0))
{
}

template <class T, int Nominal> MegatileProcessing<T, Nominal>::~MegatileProcessing() = default;

template <class T, int Nominal> bool MegatileProcessing<T, Nominal>::needsProcessing(const IRect&, const IRect&)
{
    return true;
}

namespace {

// Whatever is not an 8-bit or 16-bit unsigned type counts as float, which holds for the three
// types instantiated below. A new element type needs its own branch.
template <class T> constexpr int elementTypeOf()
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return kTypeUInt8;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return kTypeUInt16;
    else
        return kTypeFloat;
}

} // namespace

template <class T, int Nominal> bool MegatileProcessing<T, Nominal>::run(const Region& region, ProgressData* progress)
{
    // Blocks move as raw samples of T: a channel of another type would be
    // read or written past the end of the buffer's rows.
    if (m_source.type() != elementTypeOf<T>() || m_destination->type() != elementTypeOf<T>())
        return false;
    const IRect channelRect = m_source.rect();
    IRect all = region.boundingRect();
    all.intersect(channelRect);
    if (all.isEmpty())
        return true;
    const int w = all.width(), h = all.height();
    const int bw = megatileEdge(w, Nominal), bh = megatileEdge(h, Nominal);

    const auto stage = ProgressData::scopedStage(progress);
    // A widened block never reaches past the channel, whatever the margin:
    // the buffer is sized in 64 bits from the clipped extents.
    const std::int64_t m = m_margin;
    // With a channel 3000 wide and a margin of 2000, bw is 1000 and the widened 5000 is capped at
    // 3000.
    const std::int64_t bufW = std::min<std::int64_t>(bw + 2 * m, channelRect.width());
    const std::int64_t bufH = std::min<std::int64_t>(bh + 2 * m, channelRect.height());
    std::vector<T> buffer(std::size_t(bufW * bufH));
    const double total = double(w) * double(h);

    for (int y = all.top; y < all.bottom; y += bh) {
        for (int x = all.left; x < all.right; x += bw) {
            IRect block(x, y, std::min(x + bw, all.right), std::min(y + bh, all.bottom));
            // Shrinks the block to the part the region touches. Blocks the region misses are
            // skipped without a phase, so for a region with gaps the weights add up to less than
            // 1.
            const IRect inner = region.clipped(block).boundingRect();
            if (inner.isEmpty())
                continue;
            // The 64-bit sums keep a huge margin from overflowing int. Clipping at 0 on the left
            // and top relies on the channel's rectangle starting at the origin, as the buffer size
            // does.
            const IRect padded(int(std::max<std::int64_t>(inner.left - m, 0)),
                               int(std::max<std::int64_t>(inner.top - m, 0)),
                               int(std::min<std::int64_t>(inner.right + m, channelRect.right)),
                               int(std::min<std::int64_t>(inner.bottom + m, channelRect.bottom)));
            if (progress)
                progress->beginPhase(double(inner.width()) * inner.height() / total);
            if (!needsProcessing(padded, inner)) {
                m_destination->copyRect(m_source, inner, IPoint{inner.left, inner.top});
                continue;
            }
            const unsigned stride = unsigned(std::size_t(padded.width()) * sizeof(T));
            getData(m_source, padded, buffer.data(), stride);
            if (progress && progress->isCancelled())
                return false;
            // The filter overwrites the margin samples as well; those results are discarded, and
            // the next block reads its own from m_source.
            if (!processBlock(ISize{padded.width(), padded.height()}, buffer.data(), progress))
                return false;
            // Index of inner's first sample in the padded block. A 1000 x 1000 block with a full
            // margin of 5 has rows of 1010, so the offset is 5 * 1010 + 5 = 5055. The stride
            // passed on stays that of the padded row.
            const std::size_t offset =
                std::size_t(inner.top - padded.top) * std::size_t(padded.width()) + std::size_t(inner.left - padded.left);
            setData(*m_destination, inner, buffer.data() + offset, stride);
            if (progress && progress->isCancelled())
                return false;
        }
    }
    return true;
}

template class MegatileProcessing<unsigned char, kMegatileNominal>;
template class MegatileProcessing<unsigned short, kMegatileNominal>;
template class MegatileProcessing<float, kMegatileNominal>;

} // namespace DataStorage

} // namespace Orvik
