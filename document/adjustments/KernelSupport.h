#pragma once
// What the walked adjustment kernels share: the full scale of an element
// type, NaN-safe clamps and the integer stores (private to this folder).

#include <cmath>
#include <cstdint>

namespace Orvik::Document::KernelSupport {

constexpr std::uint32_t kRGBSet = (1u << 2) | (1u << 3) | (1u << 4);
constexpr std::uint32_t kCMYKSet = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8);
constexpr std::uint32_t kLabSet = (1u << 9) | (1u << 10) | (1u << 11);

template <class T> constexpr float fullScale()
{
    return sizeof(T) == 1 ? 255.f : sizeof(T) == 2 ? 65535.f : 1.f;
}
template <class T> constexpr bool isInteger()
{
    return sizeof(T) <= 2;
}

// Clamped to [0, hi]; NaN gives 0.
inline float clampTo(float v, float hi)
{
    return v > 0.f ? (v < hi ? v : hi) : 0.f;
}

// v in [0, F]: integers truncated toward zero, floats as they are.
template <class T> inline T storeTruncated(float v)
{
    return T(v);
}

// v in [0, F]: integers rounded half away from zero (v is not negative).
template <class T> inline T storeRounded(float v)
{
    if constexpr (isInteger<T>())
        return T(v + 0.5f);
    else
        return T(v);
}

} // namespace Orvik::Document::KernelSupport
