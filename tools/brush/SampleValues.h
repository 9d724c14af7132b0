#pragma once
// The full value of a mask or colour sample type and the store of a
// computed value into it: rounded to nearest and saturated for integers
// (NaN gives 0), as is for float.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Orvik::BrushDetail {

template <class T> constexpr float fullValue()
{
    if constexpr (std::is_floating_point<T>::value)
        return 1.0f;
    else
        return float(std::numeric_limits<T>::max());
}

template <class T> T storeSample(float v)
{
    if constexpr (std::is_floating_point<T>::value) {
        return T(v);
    } else {
        if (!(v > 0.0f))
            return T(0);
        return T(std::min(std::floor(v + 0.5f), fullValue<T>()));
    }
}

} // namespace Orvik::BrushDetail
