#pragma once
// Element rules shared by the pixel operations' scalar loops and their
// vector kernels: conversions between 8-bit, 16-bit and float elements,
// rounded products and the working-type choice.
//
// Float to integer comes in two roundings: the scalar loops add 0.5 and
// truncate, the kernels round to nearest with ties to even. Both saturate to
// the type's range and give 0 for NaN, so out-of-range floats never reach an
// undefined cast.

#include "processing/simd/ConvertKernels.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::DataStorage::Simd::Rules {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

template <class T> struct Limits;
template <> struct Limits<u8> {
    static constexpr std::uint32_t max = 255;
    static constexpr std::uint32_t half = 127;
    static constexpr float recip = kInv255f;
};
template <> struct Limits<u16> {
    static constexpr std::uint32_t max = 65535;
    static constexpr std::uint32_t half = 32767;
    static constexpr float recip = kInv65535f;
};

template <class T> constexpr bool isFloat = std::is_same_v<T, float>;

// v * max + 0.5 truncated, saturated (NaN gives 0). Limited first and
// then truncated, without branches, so the loops around it vectorise.
template <class I> inline I floatToIntHalfUp(float f)
{
    constexpr float kMax = float(Limits<I>::max);
    const float v = f * kMax + 0.5f;
    const float low = 0.0f < v ? v : 0.0f;
    return I(low < kMax ? low : kMax);
}

// v * max to nearest, ties to even, saturated. Adding and taking away 2^23
// rounds as the processor does (to nearest even by default), like
// nearbyint, but inline and without branches, so the loops around it
// vectorise; the value is first limited to 0..max (NaN gives 0).
template <class I> inline I floatToIntNearestEven(float f)
{
    constexpr float kShift = 8388608.0f;
    constexpr float kMax = float(Limits<I>::max);
    const float v = f * kMax;
    // Written as the processor's max and min order their operands.
    const float low = 0.0f < v ? v : 0.0f;
    const float c = low < kMax ? low : kMax;
    return I((c + kShift) - kShift);
}

// Integer to integer and integer to float; the float to integer rounding is
// chosen by Even.
template <class To, class From, bool Even = false> inline To convert(From v)
{
    if constexpr (std::is_same_v<To, From>) {
        return v;
    } else if constexpr (isFloat<From>) {
        return Even ? floatToIntNearestEven<To>(v) : floatToIntHalfUp<To>(v);
    } else if constexpr (isFloat<To>) {
        return float(v) * Limits<From>::recip;
    } else if constexpr (std::is_same_v<To, u16>) {
        return To(std::uint32_t(v) * 257u);
    } else {
        return To((std::uint32_t(v) + 127u) / 257u);
    }
}

// The rounded product in a working type.
template <class W> inline W product(W a, W b)
{
    if constexpr (isFloat<W>)
        return a * b;
    else
        return W((std::uint32_t(a) * std::uint32_t(b) + Limits<W>::half) / Limits<W>::max);
}

// 16-bit if any is 16-bit, else 8-bit if any is 8-bit, float only when all are float.
template <class... T> struct WorkingTypeOf {
    using type = std::conditional_t<(std::is_same_v<T, u16> || ...), u16,
                                    std::conditional_t<(std::is_same_v<T, u8> || ...), u8, float>>;
};
template <class... T> using WorkingType = typename WorkingTypeOf<T...>::type;

// The full value of a type: 255, 65535 or 1.0.
template <class T> constexpr T fullValue()
{
    if constexpr (isFloat<T>)
        return 1.0f;
    else
        return T(Limits<T>::max);
}

// A value in 0..1: integers times the reciprocal of their maximum.
template <class T> inline float normalise(T v)
{
    if constexpr (isFloat<T>)
        return v;
    else
        return float(v) * Limits<T>::recip;
}

// The complement of s in D: full - s in s's own type, then converted
// (float to integer rounding chosen by Even, saturating, NaN gives 0).
template <class D, class S, bool Even = false> inline D complement(S s)
{
    return convert<D, S, Even>(S(fullValue<S>() - s));
}

} // namespace Orvik::DataStorage::Simd::Rules
