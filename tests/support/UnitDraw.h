#pragma once
// The draws of std::uniform_real_distribution<double> from a std::mt19937,
// bit for bit, without its per-call logarithms: test code is unoptimised,
// and filling planes element by element spent most of its time there.

#include <random>

namespace Orvik::TestSupport {

// uniform_real_distribution<double>(0, 1)(rng): two words, low first,
// scaled by 2^-64, kept below 1.
inline double unitDraw(std::mt19937& rng)
{
    const double low = double(rng());
    const double u = (low + double(rng()) * 4294967296.0) / 18446744073709551616.0;
    return u < 1.0 ? u : 0x1.fffffffffffffp-1;
}

// uniform_real_distribution<double>(a, b)(rng).
inline double unitDraw(std::mt19937& rng, double a, double b)
{
    return unitDraw(rng) * (b - a) + a;
}

} // namespace Orvik::TestSupport
