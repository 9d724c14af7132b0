/*
 * Rounds floats to integers with saturation, and builds a symmetric, normalised Gaussian kernel
 * whose tap count follows from sigma through that rounding.
 */
#include "processing/GaussKernel.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataStorage {

std::int32_t roundToInt(float x)
{
    const float v = x < 0.0f ? x - 0.5f : x + 0.5f;
    if (!(v == v))
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return std::int32_t(v);
}

void makeGaussKernel(std::vector<float>& kernel, float sigma, int maxSize)
{
    // Reaches about three sigma to each side: sigma 1 gives 7 taps.
    int n = roundToInt(6.0f * sigma) + 1;
    n = std::max(n, 3);
    n = std::min(n, std::max(maxSize, 1));
    // An odd count gives the kernel a centre tap, so a maxSize of 4 can yield 5.
    if (n % 2 == 0)
        ++n;
    kernel.assign(std::size_t(n), 0.0f);
    const int c = n / 2;
    kernel[std::size_t(c)] = 1.0f;
    float sum = 1.0f;
    const float a = -(1.0f / (sigma * sigma + sigma * sigma));
    for (int i = 1; i <= c; ++i) {
        const float v = std::exp(float(i * i) * a);
        kernel[std::size_t(c - i)] = kernel[std::size_t(c + i)] = v;
        sum = sum + (v + v);
    }
    for (float& k : kernel)
        k /= sum;
}

} // namespace Orvik::DataStorage
