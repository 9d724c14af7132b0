#pragma once
// The full value of a mask or colour sample type and the store of a
// computed value into it: rounded to nearest and saturated for integers
// (NaN gives 0), as is for float.

#include "storage/ElementTypes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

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

// Runs fn with a scratch buffer of n samples of a mask's element type
// (8-bit, 16-bit or float); false for any other type.
template <class Fn> bool withMaskScratch(int type, std::size_t n, Fn&& fn)
{
    switch (type) {
    case DataStorage::kTypeUInt8: {
        std::vector<std::uint8_t> m(n);
        fn(m.data());
        return true;
    }
    case DataStorage::kTypeUInt16: {
        std::vector<std::uint16_t> m(n);
        fn(m.data());
        return true;
    }
    case DataStorage::kTypeFloat: {
        std::vector<float> m(n);
        fn(m.data());
        return true;
    }
    default:
        return false;
    }
}

} // namespace Orvik::BrushDetail
