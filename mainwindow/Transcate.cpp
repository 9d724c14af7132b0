/*
 * Smooths one block of interleaved pixels without mixing colours across strong edges.
 * processMegatile averages along rows into m_work for the whole outer block, then averages those
 * row means along columns for the inner rectangle and writes them to dst. Both passes choose their
 * neighbours by the source colours, so smoothing in the first pass never changes the choices of
 * the second. Blocks of three 8-bit channels go through processThree, which must give the same
 * numbers. The buffers are members reused from block to block, so one object can work on only one
 * block at a time.
 */
#include "mainwindow/Transcate.h"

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

bool cancelled(const ProgressData* progress)
{
    // Without a progress object there is no way to cancel, so the passes run to their end.
    return progress && progress->isCancelled();
}

} // namespace

// The window radius is the driver's own margin constant, so the reach of the filter and the border
// around a block change together. Where the outer block has less border than that, the passes
// clamp the window.
template <class T, int Threshold>
Transcate_PP<T, Threshold>::Transcate_PP(const PixelPlane* source, PixelPlane* destination, ChannelSet channels,
                                         int channelCount)
    : MegatileProcessing<T, T>(source, destination, channels, channelCount),
      m_radius(kMegatileMargin)
{
}

// The work buffer grows to the blocks met (each is written whole before it
// is read), up to the largest block; small images never pay for that one.
template <class T, int Threshold> void Transcate_PP<T, Threshold>::reserveWork(std::size_t elements)
{
    // The ceiling is tested before the resize, so an oversized block throws instead of allocating.
    if (elements > std::size_t(this->m_channelCount) * kMegatileBufferSide * kMegatileBufferSide)
        throw std::logic_error("Transcate_PP: block larger than its work buffer");
    // The buffer never shrinks; a smaller block uses its front part and ignores the old values
    // behind it.
    if (m_work.size() < elements)
        m_work.resize(elements);
}

template <class T, int Threshold>
bool Transcate_PP<T, Threshold>::processMegatile(const IRect& outer, const T* src, const IRect& inner, T* dst,
                                                 ProgressData* progress)
{
    constexpr int kLimit = Threshold * Threshold;
    const int n = this->m_channelCount;
    if constexpr (sizeof(T) == 1) {
        // A change to the arithmetic below has to be made in processThree too, or the result would
        // depend on the channel count.
        if (n == 3)
            return processThree(outer, src, inner, dst, progress);
    }
    const int r = m_radius;
    const int wo = outer.width(), ho = outer.height();
    const int wi = inner.width(), hi = inner.height();
    // Position of the inner rectangle in outer coordinates: with outer.left 94 and inner.left 100,
    // dx is 6.
    const int dx = inner.left - outer.left, dy = inner.top - outer.top;
    // The upper bound is the size of the sum array below, and the lower one keeps the buffer sizes
    // meaningful.
    if (n < 1 || n > 32)
        throw std::logic_error("Transcate_PP: block larger than its work buffer");
    reserveWork(std::size_t(wo) * ho * n);

    const auto stage = ProgressData::scopedStage(progress);
    // One step per finished row: ho for the row pass plus hi for the column pass.
    if (progress)
        progress->setStepCount(ho + hi);

    const auto at = [&](int x, int y) { return src + (std::size_t(y) * wo + x) * n; };
    // Offset cost plus squared colour distance, always on the source colours.
    const auto joins = [&](const T* a, const T* b, int offset) {
        // With three channels and Threshold 75 the limit is 5625. A grey step of 43 costs 3 * 43 *
        // 43 = 5547, so it joins at offset 5 (5547 + 75 = 5622) but not at offset 6 (5547 + 108 =
        // 5655).
        int d = n * offset * offset;
        for (int c = 0; c < n; ++c) {
            const int e = int(a[c]) - int(b[c]);
            d += e * e;
        }
        return d < kLimit;
    };

    std::int32_t sum[32];
    // This pass covers the full outer height, because the column pass reads row means above and
    // below the inner rectangle.
    for (int y = 0; y < ho; ++y) {
        for (int x = 0; x < wo; ++x) {
            const T* p = at(x, y);
            std::fill(sum, sum + n, 0);
            int k = 0;
            for (int xx = std::max(0, x - r); xx <= std::min(wo - 1, x + r); ++xx) {
                const T* q = at(xx, y);
                if (!joins(q, p, xx - x))
                    continue;
                // k is at least 1 after the loop, since the pixel itself has distance 0 and joins;
                // the division below relies on that.
                ++k;
                for (int c = 0; c < n; ++c)
                    sum[c] += q[c];
            }
            std::int32_t* out = &m_work[(std::size_t(y) * wo + x) * n];
            // Adding k / 2 rounds to nearest: a sum of 10 over 4 samples gives (10 + 2) / 4 = 3.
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
                // The test compares source pixels although the values summed are row means from
                // m_work.
                if (!joins(at(x, yy), p, yy - y))
                    continue;
                ++k;
                const std::int32_t* h = &m_work[(std::size_t(yy) * wo + x) * n];
                for (int c = 0; c < n; ++c)
                    sum[c] += h[c];
            }
            // dst is packed to the inner width, unlike src and m_work, which use the outer width
            // as their row length.
            T* out = dst + (std::size_t(j) * wi + i) * n;
            for (int c = 0; c < n; ++c)
                out[c] = T((sum[c] + k / 2) / k);
        }
        // A cancelled run leaves dst with only the rows written so far.
        if (cancelled(progress))
            return false;
        if (progress)
            progress->step();
    }
    return true;
}

template <class T, int Threshold>
bool Transcate_PP<T, Threshold>::processThree(const IRect& outer, const T* src, const IRect& inner, T* dst,
                                              ProgressData* progress)
{
    constexpr int kLimit = Threshold * Threshold;
    constexpr int n = 3;
    const int r = m_radius;
    const int wo = outer.width(), ho = outer.height();
    const int wi = inner.width(), hi = inner.height();
    const int dx = inner.left - outer.left, dy = inner.top - outer.top;
    reserveWork(std::size_t(wo) * ho * n);
    const std::size_t area = std::size_t(wo) * ho;
    m_planes.resize(area * n);
    // The pointers are taken only after both buffers have their size, as a resize may move the
    // storage.
    std::int16_t* plane[n] = {m_planes.data(), m_planes.data() + area, m_planes.data() + 2 * area};
    std::int32_t* work[n] = {m_work.data(), m_work.data() + area, m_work.data() + 2 * area};
    for (std::size_t i = 0; i < area; ++i)
        for (int c = 0; c < n; ++c)
            plane[c][i] = std::int16_t(src[i * n + std::size_t(c)]);

    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(ho + hi);

    // Per pixel of a row: the channel sums and the count of the neighbours
    // that join, gathered offset by offset.
    std::vector<std::int32_t> acc(std::size_t(std::max(wo, wi)) * (n + 1));
    for (int y = 0; y < ho; ++y) {
        const std::size_t row = std::size_t(y) * wo;
        const std::int16_t* __restrict p0 = plane[0] + row;
        const std::int16_t* __restrict p1 = plane[1] + row;
        const std::int16_t* __restrict p2 = plane[2] + row;
        std::int32_t* __restrict s0 = acc.data();
        std::int32_t* __restrict s1 = s0 + wo;
        std::int32_t* __restrict s2 = s1 + wo;
        std::int32_t* __restrict kx = s2 + wo;
        std::fill(acc.begin(), acc.begin() + std::ptrdiff_t(wo) * (n + 1), 0);
        for (int o = -r; o <= r; ++o) {
            const std::int32_t cost = n * o * o;
            // Keeps x + o inside the row: for wo = 100, offset -6 runs x from 6 to 99 and offset 6
            // from 0 to 93. In a row narrower than the offset the range is empty.
            const int x0 = std::max(0, -o), x1 = std::min(wo, wo - o);
            for (int x = x0; x < x1; ++x) {
                const std::int32_t q0 = p0[x + o], q1 = p1[x + o], q2 = p2[x + o];
                const std::int32_t e0 = q0 - p0[x], e1 = q1 - p1[x], e2 = q2 - p2[x];
                // The mask is -1 (all bits set) for a neighbour that joins and 0 otherwise. The
                // AND then keeps or clears the sample without a branch, and subtracting the mask
                // counts it.
                const std::int32_t join = -std::int32_t(cost + e0 * e0 + e1 * e1 + e2 * e2 < kLimit);
                s0[x] += q0 & join;
                s1[x] += q1 & join;
                s2[x] += q2 & join;
                kx[x] -= join;
            }
        }
        for (int x = 0; x < wo; ++x) {
            // The count must stay within 1..13, the range of the reciprocal table: offset 0 always
            // joins, and radius 6 gives at most 13 samples. For sum 10 and count 4, (12 * 262144)
            // >> 20 = 3.
            work[0][row + std::size_t(x)] = roundedWindowMean(s0[x], kx[x]);
            work[1][row + std::size_t(x)] = roundedWindowMean(s1[x], kx[x]);
            work[2][row + std::size_t(x)] = roundedWindowMean(s2[x], kx[x]);
        }
        if (cancelled(progress))
            return false;
        if (progress)
            progress->step();
    }

    for (int j = 0; j < hi; ++j) {
        const int y = dy + j;
        const std::size_t row = std::size_t(y) * wo + std::size_t(dx);
        const std::int16_t* __restrict p0 = plane[0] + row;
        const std::int16_t* __restrict p1 = plane[1] + row;
        const std::int16_t* __restrict p2 = plane[2] + row;
        std::int32_t* __restrict v0 = acc.data();
        std::int32_t* __restrict v1 = v0 + wi;
        std::int32_t* __restrict v2 = v1 + wi;
        std::int32_t* __restrict vk = v2 + wi;
        std::fill(acc.begin(), acc.begin() + std::ptrdiff_t(wi) * (n + 1), 0);
        for (int yy = std::max(0, y - r); yy <= std::min(ho - 1, y + r); ++yy) {
            const int o = yy - y;
            const std::int32_t cost = n * o * o;
            // Signed, because rows above the current one need a negative shift.
            const std::ptrdiff_t shift = std::ptrdiff_t(o) * wo;
            // At offset 0 these point to the same samples as p0 to p2. That is allowed under
            // __restrict because the loop writes only to acc.
            const std::int16_t* __restrict q0 = p0 + shift;
            const std::int16_t* __restrict q1 = p1 + shift;
            const std::int16_t* __restrict q2 = p2 + shift;
            const std::int32_t* __restrict h0 = work[0] + row + shift;
            const std::int32_t* __restrict h1 = work[1] + row + shift;
            const std::int32_t* __restrict h2 = work[2] + row + shift;
            for (int i = 0; i < wi; ++i) {
                const std::int32_t e0 = q0[i] - p0[i], e1 = q1[i] - p1[i], e2 = q2[i] - p2[i];
                const std::int32_t join = -std::int32_t(cost + e0 * e0 + e1 * e1 + e2 * e2 < kLimit);
                v0[i] += h0[i] & join;
                v1[i] += h1[i] & join;
                v2[i] += h2[i] & join;
                vk[i] -= join;
            }
        }
        T* out = dst + std::size_t(j) * wi * n;
        for (int i = 0; i < wi; ++i) {
            out[std::size_t(i) * n] = T(roundedWindowMean(v0[i], vk[i]));
            out[std::size_t(i) * n + 1] = T(roundedWindowMean(v1[i], vk[i]));
            out[std::size_t(i) * n + 2] = T(roundedWindowMean(v2[i], vk[i]));
        }
        if (cancelled(progress))
            return false;
        if (progress)
            progress->step();
    }
    return true;
}

// The template bodies are in this source file, so any other sample type or threshold needs its own
// instantiation here. processThree also relies on samples that fit std::int16_t.
template class Transcate_PP<unsigned char, 75>;

} // namespace Orvik
