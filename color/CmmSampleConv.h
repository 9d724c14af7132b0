#pragma once
// The colour services' working encoding: each sample of a pixel becomes an
// unsigned 16-bit working value on its way into a transform and back. Full
// scale is 65535, except for the three Lab colour channels, whose full
// scale is 65280 so that an 8-bit Lab sample v is exactly v * 256. This is
// not the engine's own Lab encoding (PixelPacking.cpp); the two never mix.
// Shared by the compile-time and the run-time run converters so that both
// give the same bits.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Orvik::DataStorage::Detail {

// The sample type of a code's kind bits: 0 float, 1 8-bit, 2 16-bit.
template <std::uint32_t Kind> struct tSampleOf;
template <> struct tSampleOf<0> {
    using type = float;
};
template <> struct tSampleOf<1> {
    using type = std::uint8_t;
};
template <> struct tSampleOf<2> {
    using type = std::uint16_t;
};
template <std::uint32_t Kind> using SampleOf = typename tSampleOf<Kind>::type;

// A product already formed in single precision, rounded half away from
// zero and clamped to the working range in float first: NaN gives 0 and no
// out-of-range float ever reaches an integer conversion.
inline std::uint16_t roundToWorking(float x)
{
    if (!(x > 0.0f))
        return 0;
    if (!(x < 65535.0f))
        return 65535;
    return std::uint16_t(x + 0.5f);
}

inline constexpr float kInvFull = 1.0f / 65535.0f;
inline constexpr float kInvLabFull = 1.0f / 65280.0f;
inline constexpr std::uint32_t kLabFull = 65280;

// Stored sample to working value.
struct InputConvDo {
    static std::uint16_t plain(std::uint8_t v) { return std::uint16_t(v * 257u); }
    static std::uint16_t plain(std::uint16_t v) { return v; }
    static std::uint16_t plain(float v) { return roundToWorking(v * 65535.0f); }
    static std::uint16_t lab(std::uint8_t v) { return std::uint16_t(v * 256u); }
    static std::uint16_t lab(std::uint16_t v) { return std::uint16_t((std::uint32_t(v) * 256u + 128u) / 257u); }
    static std::uint16_t lab(float v) { return roundToWorking(v * 65280.0f); }
};

// Working value to stored sample.
struct OutputConvDo {
    template <class T> static T plain(std::uint16_t w)
    {
        if constexpr (std::is_same_v<T, std::uint8_t>)
            return T((std::uint32_t(w) + 127u) / 257u);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            return w;
        else
            return float(w) * kInvFull;
    }
    template <class T> static T lab(std::uint16_t w)
    {
        const std::uint32_t v = w < kLabFull ? w : kLabFull;
        if constexpr (std::is_same_v<T, std::uint8_t>)
            return T((v + 127u) / 256u);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            return T((v * 257u + 128u) / 256u);
        else
            return float(v) * kInvLabFull;
    }
};

template <class T> inline T loadSample(const std::uint8_t* p, int i)
{
    T v;
    std::memcpy(&v, p + std::size_t(i) * sizeof(T), sizeof(T));
    return v;
}

template <class T> inline void storeSample(std::uint8_t* p, int i, T v)
{
    std::memcpy(p + std::size_t(i) * sizeof(T), &v, sizeof(T));
}

// The two order bits of a code: bit 10 reverses the whole sequence, bit 11
// moves the last sample to the front (both: the colours reversed, the last
// sample stays last).
enum class SampleOrder { Plain, Reversed, LastFirst, Both };

constexpr SampleOrder sampleOrderOf(std::uint32_t code)
{
    const bool reversed = code & 0x400, lastFirst = code & 0x800;
    return reversed ? (lastFirst ? SampleOrder::Both : SampleOrder::Reversed)
                    : (lastFirst ? SampleOrder::LastFirst : SampleOrder::Plain);
}

// Where, among n stored samples, canonical sample k stands.
template <SampleOrder O> constexpr int storedIndex(int k, int n)
{
    if constexpr (O == SampleOrder::Reversed)
        return n - 1 - k;
    else if constexpr (O == SampleOrder::LastFirst)
        return k < n - 1 ? k + 1 : 0;
    else if constexpr (O == SampleOrder::Both)
        return k < n - 1 ? n - 2 - k : n - 1;
    else
        return k;
}

} // namespace Orvik::DataStorage::Detail
