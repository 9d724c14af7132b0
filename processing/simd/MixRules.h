#pragma once
// Element rules of the interpolating and three-source operations, shared by
// their scalar loops and their kernels: the weight scaled by an opacity, the
// mix of two values by a weight, and the product of three values, each in
// one working type (8-bit, 16-bit or float).

#include "processing/simd/PixelRules.h"

#include <cstdint>

namespace Orvik::DataStorage::Simd::Rules {

// The weight w scaled by the opacity o.
template <class T> inline T scaleWeight(T o, T w)
{
    if constexpr (isFloat<T>)
        return o * w;
    else
        return T((std::uint32_t(o) * std::uint32_t(w) + Limits<T>::half) / Limits<T>::max);
}

// (1 - t) * a + t * b; integers round half up, t = 0 gives a and t = max gives b.
template <class T> inline T mixByWeight(T a, T b, T t)
{
    if constexpr (isFloat<T>) {
        const float u = 1.0f - t;
        const float x = u * a;
        const float y = t * b;
        return x + y;
    } else {
        const std::uint32_t wt = t, wa = Limits<T>::max - wt;
        return T((std::uint32_t(a) * wa + std::uint32_t(b) * wt + Limits<T>::half) / Limits<T>::max);
    }
}

// a * b * c as fractions of full scale. 8-bit divides once by 255^2 (with
// the addend 127 * 254); 16-bit rounds the first pair, then multiplies.
template <class T> inline T productOfThree(T a, T b, T c)
{
    if constexpr (isFloat<T>) {
        return (a * b) * c;
    } else if constexpr (std::is_same_v<T, u8>) {
        return T((std::uint32_t(a) * b * c + 32258u) / 65025u);
    } else {
        const std::uint32_t m = (std::uint32_t(a) * b + 32767u) / 65535u;
        return T((m * c + 32767u) / 65535u);
    }
}

} // namespace Orvik::DataStorage::Simd::Rules
