#pragma once
// Random planes and the comparison of an adjustment's samples with a
// double-precision reference: integers exact, or one step off only next to
// a rounding tie; floats within a tolerance.

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace KindReference {

using namespace AdjustmentTestSupport;

template <class T> constexpr int typeOf()
{
    return sizeof(T) == 1 ? -1 : sizeof(T) == 2 ? -2 : -3;
}

// 70 x 67 crosses tile borders on both axes.
template <class T> PixelPlane randomPlane(std::uint32_t set, unsigned seed, ISize size = {70, 67})
{
    PixelPlane p(ChannelSet(set), typeOf<T>(), size);
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> d(0, int(fullScale<T>() > 1 ? fullScale<T>() : 1000000));
    for (int id : p.getChannels()) {
        std::vector<T> v(std::size_t(size.width) * std::size_t(size.height));
        for (T& s : v)
            s = sizeof(T) == 4 ? T(float(d(g)) / 1e6f) : T(d(g));
        put(p, id, v);
    }
    return p;
}

// The normalised sample 0 .. 1.
template <class T> double unit(T v)
{
    return double(v) / fullScale<T>();
}

// ref is the value in output units before rounding (integers) or the float
// result; window is the distance from a tie within which one step is allowed.
template <class T> ::testing::AssertionResult matches(T actual, double ref, double window = 1e-3, double tol = 1e-5)
{
    if constexpr (sizeof(T) == 4) {
        const double r = std::min(1.0, std::max(0.0, ref));
        if (std::fabs(double(actual) - r) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual << " vs " << r;
    } else {
        const double F = fullScale<T>();
        const double c = std::min(F, std::max(0.0, ref));
        const double expected = std::floor(c + 0.5);
        if (double(actual) == expected)
            return ::testing::AssertionSuccess();
        const double frac = c - std::floor(c);
        if (std::fabs(double(actual) - expected) == 1 && std::fabs(frac - 0.5) < window)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << int(actual) << " vs " << c;
    }
}

} // namespace KindReference
