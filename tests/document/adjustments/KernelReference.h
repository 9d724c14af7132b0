#pragma once
// Comparison of a kernel's stored samples with a double-precision reference
// of the same rule, and random planes to feed both.

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace KernelReference {

using namespace AdjustmentTestSupport;

template <class T> constexpr int typeCode()
{
    return sizeof(T) == 1 ? -1 : sizeof(T) == 2 ? -2 : sizeof(T) == 4 ? -3 : -4;
}

// ref is the value in sample units before the store (clamped here). Integers
// must match exactly, or by 1 where ref lies within 1e-3 (in 8-bit units)
// of a truncation or rounding tie; floats within 1e-5.
template <class T>::testing::AssertionResult matches(T got, double ref, bool rounded)
{
    const double F = fullScale<T>();
    ref = std::isnan(ref) ? 0 : std::max(0.0, std::min(F, ref));
    if constexpr (sizeof(T) <= 2) {
        const double expected = rounded ? std::floor(ref + 0.5) : std::floor(ref);
        const double tie =
            rounded ? std::fabs(ref - std::floor(ref) - 0.5) : std::fabs(ref - std::round(ref));
        const double diff = std::fabs(double(got) - expected);
        if (diff == 0 || (diff <= 1 && tie < 1e-3 * F / 255))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << double(got) << ", reference " << ref;
    } else {
        if (std::fabs(double(got) - ref) <= 1e-5)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << double(got) << ", reference " << ref;
    }
}

// Random samples over the whole range (floats also a little outside it).
template <class T> std::vector<T> randomSamples(std::size_t n, std::uint32_t seed, bool outside = false)
{
    std::mt19937 rng(seed);
    std::vector<T> v(n);
    for (T& s : v) {
        if constexpr (sizeof(T) <= 2)
            s = T(rng() % (std::uint32_t(fullScale<T>()) + 1));
        else
            s = T(std::uniform_real_distribution<double>(outside ? -0.1 : 0.0, outside ? 1.1 : 1.0)(rng));
    }
    return v;
}

// A plane of the set filled with random samples, one seed per channel.
template <class T>
PixelPlane randomPlane(std::uint32_t set, ISize size, std::uint32_t seed, bool outside = false)
{
    PixelPlane p(ChannelSet(set), typeCode<T>(), size);
    for (int id : p.getChannels())
        put(p, id,
            randomSamples<T>(std::size_t(size.width) * std::size_t(size.height), seed + std::uint32_t(id),
                             outside));
    return p;
}

} // namespace KernelReference
