/*
 * Approximates a Gaussian by repeated box passes, one channel at a time. gaussianBlurInterleaved
 * copies src to dst, loads a selected channel into a float plane, runs blurAxis along rows and
 * then columns, and writes rounded bytes back. blurAxis moves up to 64 rows or columns at once
 * into a band laid out as position * 64 + lane, so both directions share blurBand, and blurBand
 * seeds the window sums with startSums before each pass. Values stay in float across both axes and
 * are rounded only at the write-back.
 */
#include "view/ViewportCaptionBlur.h"

#include "processing/simd/BoxPass.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Orvik::GPU {

namespace {

using DataStorage::ExtendedBoxKernel;

// The window sum just before position 0 of every lane, the band's edge
// repeated outward (the pass reads clamped positions the same way).
void startSums(const float* in, float* sums, const ExtendedBoxKernel& k, int count, int lanes)
{
    const int r = k.radius;
    auto x = [&](int q, int lane) {
        return in[std::size_t(std::clamp(q, 0, count - 1)) * 64 + std::size_t(lane)];
    };
    for (int lane = 0; lane < lanes; ++lane) {
        // The two end taps carry the outer weight and the 2r - 1 taps between them the inner one.
        // With radius 2 the window before position 0 covers -3 to 1; clamping turns that into
        // outer * (x0 + x1) + 3 * inner * x0.
        float s = k.outer * (x(-1 - r, lane) + x(-1 + r, lane));
        for (int d = 1 - r; d <= r - 1; ++d)
            s += k.inner * x(-1 + d, lane);
        sums[lane] = s;
    }
}

// The passes of one axis over a band: count positions of 64 lanes, in a,
// with b as scratch; the result ends in a.
void blurBand(std::vector<float>& a, std::vector<float>& b, const ExtendedBoxKernel& k, int count, int lanes)
{
    const bool sse = DataStorage::hasSSE();
    float sums[64] = {};
    for (int pass = 0; pass < k.passes; ++pass) {
        // Each pass reads the previous pass's output, so its sums have to be computed anew; the
        // blocks of 64 positions then run in ascending order over the same sums array.
        startSums(a.data(), sums, k, count, lanes);
        for (int band = 0; band * 64 < count; ++band) {
            if (sse)
                DataStorage::extendedBoxPassRowsSSE(a.data(), b.data(), sums, k, band, count, lanes, 64, 64,
                                                    false);
            else
                DataStorage::extendedBoxPassRows(a.data(), b.data(), sums, k, band, count, lanes, 64, 64,
                                                 false);
        }
        // After the swap a holds this pass's output, so the result ends in a for an odd or even
        // number of passes.
        a.swap(b);
    }
}

// One half of a channel's blur: the axis along rows (horizontal) or along
// columns, over bands of 64 lanes. False when cancelled.
bool blurAxis(float* plane, int width, int height, bool horizontal, const ExtendedBoxKernel& k,
              DataStorage::ProgressData* progress)
{
    const int count = horizontal ? width : height;
    const int across = horizontal ? height : width;
    // Rounded up: 130 rows give 3 bands with 64, 64 and 2 lanes.
    const int bands = (across + 63) / 64;
    if (progress)
        progress->setStepCount(bands);
    // Lanes beyond the image stay zero: the vector pass reads them.
    std::vector<float> a(std::size_t(count) * 64, 0.0f), b(std::size_t(count) * 64, 0.0f);
    for (int band = 0; band < bands; ++band) {
        const int first = band * 64;
        const int lanes = std::min(64, across - first);
        // A band position holds 64 lanes.
        auto at = [&](int p) { return a.data() + std::size_t(p) * 64; };
        auto row = [&](int y) { return plane + std::size_t(y) * std::size_t(width); };
        // Across rows in blocks of 16 positions, so that the block's lines
        // stay in the first-level cache.
        if (horizontal) {
            for (int p0 = 0; p0 < count; p0 += 16) {
                const int p1 = std::min(p0 + 16, count);
                for (int lane = 0; lane < lanes; ++lane) {
                    const float* in = row(first + lane);
                    for (int p = p0; p < p1; ++p)
                        at(p)[lane] = in[p];
                }
            }
        } else {
            // Here a position is a row and a lane a column, so the lanes lie side by side in the
            // plane and can be copied as a run.
            for (int p = 0; p < count; ++p)
                std::copy_n(row(p) + first, lanes, at(p));
        }
        blurBand(a, b, k, count, lanes);
        if (horizontal) {
            for (int p0 = 0; p0 < count; p0 += 16) {
                const int p1 = std::min(p0 + 16, count);
                for (int lane = 0; lane < lanes; ++lane) {
                    float* out = row(first + lane);
                    for (int p = p0; p < p1; ++p)
                        out[p] = at(p)[lane];
                }
            }
        } else {
            for (int p = 0; p < count; ++p)
                std::copy_n(at(p), lanes, row(p) + first);
        }
        // Polled after the band is written back, so on cancellation this axis has whole bands
        // blurred and the rest untouched.
        if (progress) {
            progress->step();
            if (progress->isCancelled())
                return false;
        }
    }
    return true;
}

std::uint8_t toByte(float v)
{
    // Half up; the comparison also turns NaN into 0.
    const float r = std::floor(v + 0.5f);
    if (!(r > 0.0f))
        return 0;
    return r >= 255.0f ? 255 : std::uint8_t(r);
}

} // namespace

bool gaussianBlurInterleaved(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int rowPitch,
                             int bytesPerPixel, std::uint32_t channelMask, float sigmaX, float sigmaY,
                             int weightChannel, DataStorage::ProgressData* progress)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return true;
    if (!src || !dst)
        throw std::invalid_argument("gaussianBlurInterleaved: null buffer");
    if (std::int64_t(rowPitch) < std::int64_t(width) * bytesPerPixel)
        throw std::invalid_argument("gaussianBlurInterleaved: row pitch shorter than a row");
    if (weightChannel >= bytesPerPixel)
        throw std::invalid_argument("gaussianBlurInterleaved: weight channel outside the pixel");

    const std::size_t rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
    // Only the pixel bytes of a row are copied; padding up to rowPitch stays as it was in dst. The
    // channel loads below read dst, which holds the source pixels from here on.
    if (dst != src)
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + std::size_t(y) * std::size_t(rowPitch),
                        src + std::size_t(y) * std::size_t(rowPitch), rowBytes);

    const ExtendedBoxKernel kx(sigmaX, 3), ky(sigmaY, 3);
    // Leaves before any weighting, so two zero kernels give a plain copy even with a weight
    // channel.
    if (kx.zero && ky.zero)
        return true;

    std::vector<int> channels;
    // The mask has 32 bits, so channels from 32 up cannot be selected and the shift stays defined.
    for (int c = 0; c < bytesPerPixel && c < 32; ++c)
        if (channelMask & (1u << c))
            channels.push_back(c);
    // The weight channel goes last so that the others read it unblurred.
    std::stable_partition(channels.begin(), channels.end(), [&](int c) { return c != weightChannel; });
    if (channels.empty())
        return true;

    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::vector<float> weights;
    // The weight channel need not be selected in channelMask. A weight byte of 51 becomes 0.2, so
    // a value of 200 is loaded as 40 before the blur.
    if (weightChannel >= 0) {
        weights.resize(pixels);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = src + std::size_t(y) * std::size_t(rowPitch);
            for (int x = 0; x < width; ++x)
                weights[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    float(row[std::size_t(x) * std::size_t(bytesPerPixel) + std::size_t(weightChannel)]) /
                    255.0f;
        }
    }

    DataStorage::ProgressStageGuard guard = DataStorage::ProgressData::scopedStage(progress);
    // Three channels give 1/6 per phase over six phases; a skipped axis still begins its phase,
    // which keeps the total at 1.
    const double half = 0.5 / double(channels.size());
    // Every element is loaded before it is read.
    const std::unique_ptr<float[]> plane(new float[pixels]);
    for (int c : channels) {
        const bool weighted = weightChannel >= 0 && c != weightChannel;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = dst + std::size_t(y) * std::size_t(rowPitch);
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                const float v = float(row[std::size_t(x) * std::size_t(bytesPerPixel) + std::size_t(c)]);
                plane[i] = weighted ? v * weights[i] : v;
            }
        }
        for (bool horizontal : {true, false}) {
            if (progress)
                progress->beginPhase(half);
            // On cancellation the function returns before the write-back, so this channel keeps
            // its unblurred bytes in dst while the channels done earlier are already blurred.
            if (!(horizontal ? kx : ky).zero &&
                !blurAxis(plane.get(), width, height, horizontal, horizontal ? kx : ky, progress))
                return false;
        }
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = dst + std::size_t(y) * std::size_t(rowPitch);
            for (int x = 0; x < width; ++x)
                row[std::size_t(x) * std::size_t(bytesPerPixel) + std::size_t(c)] =
                    toByte(plane[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        }
    }
    return true;
}

} // namespace Orvik::GPU
