#pragma once
// The draws of std::uniform_real_distribution from a std::mt19937, bit for
// bit, without its per-call logarithms and layers of calls: test code is
// unoptimised, and tests that fill planes element by element spent most of
// their time there.

#include <random>
#include <type_traits>

namespace Orvik::TestSupport {

// generate_canonical: one word for a float, two (low first) for a double,
// scaled by 2^-32 or 2^-64 and kept below 1.
inline float unitFloat(std::mt19937& rng)
{
    const float u = float(rng()) / 4294967296.0f;
    return u < 1.0f ? u : 0x1.fffffep-1f;
}

inline double unitDraw(std::mt19937& rng)
{
    const double low = double(rng());
    const double u = (low + double(rng()) * 4294967296.0) / 18446744073709551616.0;
    return u < 1.0 ? u : 0x1.fffffffffffffp-1;
}

// In place of std::uniform_real_distribution<T>(a, b).
template <class T> class Uniform {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);

public:
    Uniform(T a, T b) : a_(a), b_(b) {}
    T operator()(std::mt19937& rng) const
    {
        if constexpr (std::is_same_v<T, float>)
            return unitFloat(rng) * (b_ - a_) + a_;
        else
            return unitDraw(rng) * (b_ - a_) + a_;
    }

private:
    T a_, b_;
};

} // namespace Orvik::TestSupport
