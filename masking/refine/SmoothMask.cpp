/*
 * Smooths a mask by repeated small trimmed-median passes, each replacing a pixel by the mean of
 * the samples around the median of its window. smoothMask() picks the sample type, and
 * smoothTyped() splits the area into blocks, reads each with a margin into a framed buffer, and
 * swaps two buffers from pass to pass. smoothPlan() decides how many passes of radius 1, 2 and 3
 * are run. 8-bit samples use a sliding histogram, the other types sort every window. The margin
 * equals the sum of all pass radii, which keeps block borders out of the result.
 */
#include "masking/refine/SmoothMask.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

// Splits a total reach b = (smooth + 1) / 2 into passes so that ones + 2 * twos + 3 * threes = b.
// The smaller radii are filled first, up to 8 passes each, and threes take the rest. For smooth
// 100, b is 50: 8 ones, 8 twos and 8 threes leave 2, which adds a ninth two, and 8 + 18 + 24 = 50.
SmoothPlan smoothPlan(int smooth)
{
    SmoothPlan plan;
    const int b = std::max(0, (smooth + 1) / 2);
    plan.ones = std::min(b, 8);
    int rest = b - plan.ones;
    plan.twos = std::min(rest / 2, 8);
    rest -= 2 * plan.twos;
    plan.threes = rest / 3;
    rest -= 3 * plan.threes;
    if (rest == 1)
        ++plan.ones;
    else if (rest == 2)
        ++plan.twos;
    return plan;
}

// Mean of the 2n + 1 samples centred on rank r of the sorted window, read from the histogram. b is
// the bin that holds rank r, and t counts the samples below b. For sorted samples 1 2 3 5 6 6 8 9
// 9 with r = 4 and n = 1, b is 6 and t is 4, so the sum is 5 + 6 + 6 = 17 and the result 5.
int rankWindowMean(int t, int r, int b, const int* histogram, int n)
{
    if (n <= 0)
        return b;
    // p copies of b lie before the target rank and q after it. If both reach n, the whole range
    // has the value b.
    const int p = r - t;
    const int q = histogram[b] - p - 1;
    if (p >= n && q >= n)
        return b;
    long long sum = b; // the target
    // Below the target.
    if (p >= n) {
        sum += static_cast<long long>(n) * b;
    } else {
        sum += static_cast<long long>(p) * b;
        int need = n - p;
        // Walks outward from b and takes the nearest samples first, until the missing ranks are
        // filled.
        for (int bin = b - 1; bin >= 0 && need > 0; --bin) {
            const int take = std::min(need, histogram[bin]);
            sum += static_cast<long long>(take) * bin;
            need -= take;
        }
    }
    // Above it.
    if (q >= n) {
        sum += static_cast<long long>(n) * b;
    } else {
        sum += static_cast<long long>(q) * b;
        int need = n - q;
        for (int bin = b + 1; bin < 256 && need > 0; ++bin) {
            const int take = std::min(need, histogram[bin]);
            sum += static_cast<long long>(take) * bin;
            need -= take;
        }
    }
    return int(sum / (2 * n + 1));
}

namespace {

// Replicates the nearest image pixels into the r-pixel frame around the image.
template <class T> void fillBorder(T* buf, int w, int h, int r, int f)
{
    // The buffer has f extra pixels on each side, of which r are filled; r must not exceed f.
    const int stride = w + 2 * f;
    for (int y = 0; y < h; ++y) {
        T* row = buf + std::size_t(y + f) * stride + f;
        for (int i = 1; i <= r; ++i) {
            row[-i] = row[0];
            row[w - 1 + i] = row[w - 1];
        }
    }
    // The top and bottom rows are copied after the sides have been filled and include them, which
    // also fills the corners.
    const T* first = buf + std::size_t(f) * stride + (f - r);
    const T* last = buf + std::size_t(f + h - 1) * stride + (f - r);
    for (int i = 1; i <= r; ++i) {
        std::memcpy(buf + std::size_t(f - i) * stride + (f - r), first, sizeof(T) * std::size_t(w + 2 * r));
        std::memcpy(buf + std::size_t(f + h - 1 + i) * stride + (f - r), last, sizeof(T) * std::size_t(w + 2 * r));
    }
}

bool cancelled(const ProgressData* progress) { return progress && progress->isCancelled(); }

// The same pass for 16-bit and float samples: the window is sorted.
template <class T>
bool sortedTrimmedPass(int w, int h, int r, int e, int f, T* in, T* out, ProgressData* progress)
{
    fillBorder(in, w, h, r, f);
    const int stride = w + 2 * f;
    const int side = 2 * r + 1;
    // Rank of the median, counted from 0: 4 of 9 samples for radius 1, 12 of 25 for radius 2.
    const int m = side * side / 2;
    std::vector<T> window(std::size_t(side) * side);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::size_t k = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const T* row = in + std::size_t(y + f + dy) * stride + (x + f - r);
                for (int dx = 0; dx < side; ++dx)
                    window[k++] = row[dx];
            }
            // Sorting needs ordered values, which NaN would break; smoothTyped() replaces NaN
            // before the passes run.
            std::sort(window.begin(), window.end());
            T& o = out[std::size_t(y + f) * stride + x + f];
            if (e <= 0) {
                o = window[std::size_t(m)];
            } else if constexpr (std::is_same_v<T, float>) {
                double sum = 0.0;
                for (int i = m - e; i <= m + e; ++i)
                    sum += window[std::size_t(i)];
                o = float(sum / (2 * e + 1));
            } else {
                long long sum = 0;
                for (int i = m - e; i <= m + e; ++i)
                    sum += window[std::size_t(i)];
                o = T(sum / (2 * e + 1));
            }
        }
        if (progress) {
            progress->step();
            if (progress->isCancelled())
                return false;
        }
    }
    return true;
}

template <class T>
bool runPass(int w, int h, int r, int f, T* in, T* out, ProgressData* progress)
{
    // The radius is also the trim count, so radius 1 averages the middle 3 of 9 samples and radius
    // 3 the middle 7 of 49.
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return trimmedMedianPass(w, h, r, r, f, in, out, progress);
    else
        return sortedTrimmedPass(w, h, r, r, f, in, out, progress);
}

template <class T>
bool smoothTyped(const DataChannel& source, DataChannel& destination, int smooth, const IRect& rect,
                 ProgressData* progress)
{
    const SmoothPlan plan = smoothPlan(smooth);
    const int b = (smooth + 1) / 2;
    // Smoothing can be felt up to b pixels away, so the treated area is rect grown by b and
    // clipped to the mask.
    const IRect grown = IRect(rect.left - b, rect.top - b, rect.right + b, rect.bottom + b).intersected(source.rect());
    if (grown.isEmpty() || plan.passes() == 0)
        return true;
    auto guard = ProgressData::scopedStage(progress);

    const bool inPlace = &source == &destination;
    DataChannel temp;
    // Each block reads its margin from the source. Writing straight into it would feed smoothed
    // pixels to the neighbouring blocks.
    if (inPlace)
        temp = source; // tiles shared until written
    DataChannel& out = inPlace ? temp : destination;

    // Rounds to the nearest number of 512-pixel blocks: 767 stays one block, 768 becomes two of
    // 384.
    const int rows = std::max(1, (grown.height() + 256) / 512);
    const int cols = std::max(1, (grown.width() + 256) / 512);
    const int blockH = (grown.height() + rows - 1) / rows;
    const int blockW = (grown.width() + cols - 1) / cols;
    const double area = double(grown.width()) * grown.height();
    // Must be at least the largest pass radius, 3.
    constexpr int frame = 4;
    std::vector<T> bufA, bufB;

    for (int top = grown.top; top < grown.bottom; top += blockH) {
        for (int left = grown.left; left < grown.right; left += blockW) {
            const IRect block(left, top, std::min(left + blockW, grown.right), std::min(top + blockH, grown.bottom));
            if (progress) {
                progress->beginPhase(double(block.width()) * block.height() / area);
                progress->setStepCount(plan.passes());
            }
            // Where the margin ends inside the mask, the replicated frame is wrong, but that error
            // moves inward by only one radius per pass. After all passes it has come b pixels and
            // has not reached the block.
            const IRect outer =
                IRect(block.left - b, block.top - b, block.right + b, block.bottom + b).intersected(source.rect());
            T value{};
            // With one value across block and margin, the passes would only return it.
            if (source.isUniform(outer, &value)) {
                if (&out != &source)
                    out.copyRect(source, block, {block.left, block.top});
                if (progress)
                    progress->advance(plan.passes());
                continue;
            }
            const int w = outer.width();
            const int h = outer.height();
            const unsigned stride = unsigned(w + 2 * frame);
            const std::size_t size = std::size_t(stride) * std::size_t(h + 2 * frame);
            bufA.assign(size, T{});
            bufB.assign(size, T{});
            getData(source, outer, bufA.data() + std::size_t(frame) * stride + frame, stride * sizeof(T));
            if constexpr (std::is_same_v<T, float>) {
                // A NaN would poison every window it enters.
                for (float& v : bufA)
                    if (std::isnan(v))
                        v = 0.0f;
            }
            T* in = bufA.data();
            T* res = bufB.data();
            const int radii[3] = {plan.ones, plan.twos, plan.threes};
            for (int radius = 1; radius <= 3; ++radius) {
                for (int i = 0; i < radii[radius - 1]; ++i) {
                    // Progress is counted in passes here, so the pass gets none and cannot be
                    // cancelled midway.
                    runPass(w, h, radius, frame, in, res, nullptr);
                    // After the swap, in points to the newest result, which is why the block is
                    // read from it at the end.
                    std::swap(in, res);
                    if (progress) {
                        progress->step();
                        if (progress->isCancelled())
                            return false;
                    }
                }
            }
            const T* src = in + std::size_t(frame + block.top - outer.top) * stride + frame + (block.left - outer.left);
            setData(out, block, src, stride * sizeof(T));
        }
    }
    // Reached only when no cancel came, so an in-place call that is cancelled leaves the mask
    // unchanged.
    if (inPlace)
        destination.copyRect(temp, grown, {grown.left, grown.top});
    return true;
}

} // namespace

// Slides a histogram along each row instead of sorting. Between pixels, t is the number of samples
// below bin b and t <= m < t + hist[b], so b is the median.
bool trimmedMedianPass(int w, int h, int r, int e, int f, std::uint8_t* input, std::uint8_t* output,
                       ProgressData* progress)
{
    if (w <= 0 || h <= 0)
        return true;
    if (r < 0 || r > f)
        throw std::invalid_argument("trimmedMedianPass: the radius must lie within the frame");
    fillBorder(input, w, h, r, f);
    const int stride = w + 2 * f;
    const int side = 2 * r + 1;
    const int m = side * side / 2;
    int hist[256];
    for (int y = 0; y < h; ++y) {
        // A fresh window at the row start, then slid to the right.
        std::fill(std::begin(hist), std::end(hist), 0);
        for (int dy = -r; dy <= r; ++dy) {
            const std::uint8_t* row = input + std::size_t(y + f + dy) * stride + (f - r);
            for (int dx = 0; dx < side; ++dx)
                ++hist[row[dx]];
        }
        int b = 0;
        int t = 0;
        while (t + hist[b] <= m) {
            t += hist[b];
            ++b;
        }
        std::uint8_t* o = output + std::size_t(y + f) * stride + f;
        for (int x = 0;; ++x) {
            o[x] = std::uint8_t(e <= 0 ? b : rankWindowMean(t, m, b, hist, e));
            // Leaves before sliding past the last pixel, whose next column would lie outside the
            // filled border.
            if (x + 1 == w)
                break;
            // Column x - r leaves, column x + r + 1 enters.
            const std::uint8_t* leave = input + std::size_t(y + f - r) * stride + (x + f - r);
            const std::uint8_t* enter = leave + side;
            for (int dy = 0; dy < side; ++dy) {
                const int lv = leave[std::size_t(dy) * stride];
                const int ev = enter[std::size_t(dy) * stride];
                --hist[lv];
                // t is updated against the old b; the loops below then move b to the new median.
                if (lv < b)
                    --t;
                ++hist[ev];
                if (ev < b)
                    ++t;
            }
            // If m and t are 4 and three samples above b give way to three below it, t becomes 7
            // and b steps down until t is at most 4. It cannot pass bin 0, where t is 0.
            while (t > m) {
                --b;
                t -= hist[b];
            }
            while (t + hist[b] <= m) {
                t += hist[b];
                ++b;
            }
        }
        if (progress) {
            progress->step();
            if (cancelled(progress))
                return false;
        }
    }
    return true;
}

// Source and destination may be the same channel. Returns false when cancelled and throws for
// differing sizes or types.
bool smoothMask(const DataChannel& source, DataChannel& destination, int smooth, const IRect& rect,
                ProgressData* progress)
{
    if (source.size() != destination.size() || source.type() != destination.type())
        throw std::invalid_argument("smoothMask: source and destination differ in size or type");
    switch (source.type()) {
    case kTypeUInt8:
        return smoothTyped<std::uint8_t>(source, destination, smooth, rect, progress);
    case kTypeUInt16:
        return smoothTyped<std::uint16_t>(source, destination, smooth, rect, progress);
    case kTypeFloat:
        return smoothTyped<float>(source, destination, smooth, rect, progress);
    default:
        throw std::invalid_argument("smoothMask: the mask must be 8-bit, 16-bit or float");
    }
}

} // namespace Orvik::ns_RefineEdge
