/*
 * Moves a band of samples out of a channel, through one running-sum filter pass, and back. The
 * filter and the transposing copy each handle one block of up to 64 positions per call. The
 * filter's state lives in the caller's sums between calls, so blocks must run in ascending order.
 * Loading multiplies samples by their weights, and storing divides by the weights it is given.
 */
#include "processing/simd/BlurBand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::DataStorage {

// On entry sums[lane] must hold the window sum for the position just before the block. The output
// must not overlap the input, because samples behind p are still read after their positions are
// written.
void extendedBoxPassColumns(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int block,
                            int count, int lanes, int inStride, int outStride)
{
    const int r = k.radius;
    const float outer = k.outer, innerOnly = k.innerOnly;
    const int begin = block * 64, end = std::min(begin + 64, count);
    if (count <= 0 || begin >= end)
        return;
    auto at = [&](int q) { return std::size_t(std::clamp(q, 0, count - 1)); };
    for (int lane = 0; lane < lanes; ++lane) {
        const float* x = in + std::size_t(lane) * std::size_t(inStride);
        float* o = out + std::size_t(lane) * std::size_t(outStride);
        float s = sums[lane];
        for (int p = begin; p < end; ++p) {
            // The window slides by one: with r = 2 and p = 10, x[12] enters and x[7] leaves the
            // outer span, while x[11] enters and x[8] leaves the inner one.
            const float a = x[at(p + r)] - x[at(p - r - 1)];
            const float c = x[at(p + r - 1)] - x[at(p - r)];
            // Regrouping this sum would change its rounding, and the error carries into later
            // positions.
            s = (a * outer + s) + c * innerOnly;
            o[p] = s;
        }
        sums[lane] = s;
    }
}

void copyBlurBandTransposed(const float* src, float* dst, int block, int count, int width, int srcStride,
                            int dstStride)
{
    // j stays absolute, so successive blocks fill adjacent columns of the same dst rows.
    const int begin = block * 64, end = std::min(begin + 64, count);
    for (int j = begin; j < end; ++j) {
        const float* s = src + std::size_t(j) * std::size_t(srcStride);
        for (int k = 0; k < width; ++k)
            dst[std::size_t(j) + std::size_t(k) * std::size_t(dstStride)] = s[k];
    }
}

void loadBlurBand(const float* channel, std::ptrdiff_t channelPitch, const float* weight,
                  std::ptrdiff_t weightPitch, float* first, float* second, int width, int rows, int offset)
{
    if (width <= 0 || rows <= 0)
        return;
    for (int y = 0; y < rows; ++y) {
        float* f = first + offset + std::ptrdiff_t(y) * 64;
        std::memcpy(f, channel + y * channelPitch, std::size_t(width) * sizeof(float));
        if (!weight)
            continue;
        float* w = second + offset + std::ptrdiff_t(y) * 64;
        std::memcpy(w, weight + y * weightPitch, std::size_t(width) * sizeof(float));
        for (int x = 0; x < width; ++x)
            f[x] = w[x] * f[x];
    }
}

void storeBlurBand(float* channel, std::ptrdiff_t channelPitch, const float* weight, std::ptrdiff_t weightPitch,
                   float* first, float* second, int width, int rows, int offset, int rowLength, bool clamp)
{
    if (width <= 0 || rows <= 0)
        return;
    for (int y = 0; y < rows; ++y) {
        // Samples are divided and clamped in place, so second no longer holds the blurred values
        // afterwards.
        float* v = second + offset + std::ptrdiff_t(y) * rowLength;
        if (weight) {
            float* w = first + offset + std::ptrdiff_t(y) * rowLength;
            std::memcpy(w, weight + y * weightPitch, std::size_t(width) * sizeof(float));
            // A NaN weight fails the comparison too and leaves its sample undivided.
            for (int x = 0; x < width; ++x)
                if (std::fabs(w[x]) > 1e-6f)
                    v[x] = v[x] / w[x];
        }
        if (clamp)
            for (int x = 0; x < width; ++x)
                v[x] = v[x] > 0.0f ? std::min(v[x], 1.0f) : 0.0f;
        std::memcpy(channel + y * channelPitch, v, std::size_t(width) * sizeof(float));
    }
}

} // namespace Orvik::DataStorage
