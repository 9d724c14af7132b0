/*
 * Filters a rectangle of a pixel plane block by block. run cuts the rectangle into blocks, reads
 * each with a margin around it, has processMegatile compute the inner part and writes that to the
 * destination. Transcate_PP smooths by averaging each pixel with neighbours of similar colour,
 * first along rows into m_work, then along columns into the output. The margin equals its radius,
 * so inner pixels see their full neighbourhood except near the edges of the source. Cancelling
 * ends the run with false and leaves the blocks already written.
 */
#include "mainwindow/MegatileProcessing.h"

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <stdexcept>

namespace Orvik {

using DataStorage::ChannelSet;

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Area as the progress weights use it: 0 for an empty rectangle.
long long rectArea(const IRect& r)
{
    // Widened before multiplying, so a large plane does not overflow int.
    return r.isEmpty() ? 0 : (long long)r.width() * r.height();
}

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

} // namespace

int megatileCount(int extent)
{
    // Rounds to the nearest count: an extent of 1.4 nominal sizes gives one block, 1.5 gives two.
    return std::max(1, (extent + kMegatileNominal / 2) / kMegatileNominal);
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
    rect.intersect(m_source->rect());
    if (rect.isEmpty() || m_channelCount <= 0)
        return true;
    const int w = rect.width(), h = rect.height();
    const int nx = megatileCount(w), ny = megatileCount(h);
    // Rounded up so that the blocks cover the rectangle: a width of 1000 in 3 blocks gives 334,
    // 334 and a clipped 332.
    const int bw = (w + nx - 1) / nx, bh = (h + ny - 1) / ny;
    // Cannot happen with the block rule above; guards the fixed buffers.
    if (bw + 2 * kMegatileMargin > kMegatileBufferSide || bh + 2 * kMegatileMargin > kMegatileBufferSide)
        throw std::logic_error("MegatileProcessing: block larger than its buffer");

    const auto stage = ProgressData::scopedStage(progress);
    const PixelFormat srcFormat(m_channels, m_source->defaultType());
    const PixelFormat dstFormat(m_channels, m_destination->defaultType());
    const std::size_t n = std::size_t(m_channelCount);
    std::vector<TSrc> srcBuf(n * kMegatileBufferSide * kMegatileBufferSide);
    std::vector<TDst> dstBuf(std::size_t(bw) * bh * n);
    const double total = double(rectArea(rect));

    for (int y = rect.top; y < rect.bottom; y += bh) {
        for (int x = rect.left; x < rect.right; x += bw) {
            IRect inner(x, y, x + bw, y + bh);
            inner.intersect(rect);
            IRect outer(inner.left - kMegatileMargin, inner.top - kMegatileMargin, inner.right + kMegatileMargin,
                        inner.bottom + kMegatileMargin);
            // Clipped to the source, not to rect, so a block at the border of rect still sees the
            // pixels beyond it.
            outer.intersect(m_source->rect());
            if (progress)
                progress->beginPhase(double(rectArea(inner)) / total);
            // The row size follows the clipped outer block, so rows are packed the way
            // processMegatile indexes them.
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

// One work buffer serves all blocks; a negative channelCount is taken as 0, since as an unsigned
// size it would be huge.
template <class T, int Threshold>
Transcate_PP<T, Threshold>::Transcate_PP(const PixelPlane* source, PixelPlane* destination, ChannelSet channels,
                                         int channelCount)
    : MegatileProcessing<T, T>(source, destination, channels, channelCount),
      m_radius(kMegatileMargin),
      m_work(std::size_t(std::max(channelCount, 0)) * kMegatileBufferSide * kMegatileBufferSide, 0)
{
}

template <class T, int Threshold>
bool Transcate_PP<T, Threshold>::processMegatile(const IRect& outer, const T* src, const IRect& inner, T* dst,
                                                 ProgressData* progress)
{
    constexpr int kLimit = Threshold * Threshold;
    const int n = this->m_channelCount;
    const int r = m_radius;
    const int wo = outer.width(), ho = outer.height();
    const int wi = inner.width(), hi = inner.height();
    const int dx = inner.left - outer.left, dy = inner.top - outer.top;
    // The array sum below has room for 32 channels.
    if (n < 1 || n > 32 || std::size_t(wo) * ho * n > m_work.size())
        throw std::logic_error("Transcate_PP: block larger than its work buffer");

    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(ho + hi);

    const auto at = [&](int x, int y) { return src + (std::size_t(y) * wo + x) * n; };
    // Offset cost plus squared colour distance, always on the source colours.
    const auto joins = [&](const T* a, const T* b, int offset) {
        // With 3 channels, a limit of 5625 and offset 10 the distance costs 300: differences of 42
        // per channel add 5292 and join, 43 add 5547 and do not.
        int d = n * offset * offset;
        for (int c = 0; c < n; ++c) {
            const int e = int(a[c]) - int(b[c]);
            d += e * e;
        }
        return d < kLimit;
    };

    std::int32_t sum[32];
    // All rows of the outer block are averaged, since the column pass reads up to r rows above and
    // below the inner part.
    for (int y = 0; y < ho; ++y) {
        for (int x = 0; x < wo; ++x) {
            const T* p = at(x, y);
            std::fill(sum, sum + n, 0);
            int k = 0;
            for (int xx = std::max(0, x - r); xx <= std::min(wo - 1, x + r); ++xx) {
                const T* q = at(xx, y);
                if (!joins(q, p, xx - x))
                    continue;
                ++k;
                for (int c = 0; c < n; ++c)
                    sum[c] += q[c];
            }
            std::int32_t* out = &m_work[(std::size_t(y) * wo + x) * n];
            // A pixel joins itself at distance 0, so k is at least 1; adding k / 2 rounds to
            // nearest, as 11 over 4 gives 3.
            for (int c = 0; c < n; ++c)
                out[c] = (sum[c] + k / 2) / k;
        }
        if (cancelled(progress))
            return false;
        if (progress)
            progress->step();
    }

    for (int j = 0; j < hi; ++j) {
        const int y = dy + j;
        for (int i = 0; i < wi; ++i) {
            const int x = dx + i;
            const T* p = at(x, y);
            std::fill(sum, sum + n, 0);
            int k = 0;
            for (int yy = std::max(0, y - r); yy <= std::min(ho - 1, y + r); ++yy) {
                if (!joins(at(x, yy), p, yy - y))
                    continue;
                ++k;
                // The source colours decide which rows join, but the row averages are what is
                // summed.
                const std::int32_t* h = &m_work[(std::size_t(yy) * wo + x) * n];
                for (int c = 0; c < n; ++c)
                    sum[c] += h[c];
            }
            T* out = dst + (std::size_t(j) * wi + i) * n;
            // An average of row averages stays within the range of T, so the cast loses nothing.
            for (int c = 0; c < n; ++c)
                out[c] = T((sum[c] + k / 2) / k);
        }
        if (cancelled(progress))
            return false;
        if (progress)
            progress->step();
    }
    return true;
}

// The template bodies are in this source file, so a use with other types or thresholds needs its
// own instantiation here.
template class MegatileProcessing<unsigned char, unsigned char>;
template class Transcate_PP<unsigned char, 75>;

} // namespace Orvik
