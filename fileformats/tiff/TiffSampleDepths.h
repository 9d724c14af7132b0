#pragma once
// The depth policies of the TIFF sample readers: per BitsPerSample and
// SampleFormat, the decoded item, the raw value of sample s (the value
// horizontal differencing sums, modulo wrap()), its scaling to the output
// element, the Lab a and b rule, the MinIsWhite inversion, the palette index
// and the ColorMap conversion. Included by TiffSampleReaders.h.

#include "fileformats/LabSamples.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Orvik::Document::FileFormat {

// Integer samples of N bits, 1 to 16, as unsigned values.
template <unsigned N>
struct TiffIntDepth {
    static_assert(N >= 1 && N <= 16);
    static constexpr unsigned kBits = N;
    using Item = std::conditional_t<N == 16, std::uint16_t, std::uint8_t>;
    using Raw = unsigned;
    using Out = std::conditional_t<(N <= 8), std::uint8_t, std::uint16_t>;
    static constexpr int kType = N <= 8 ? -1 : -2;
    static constexpr bool kFloat = false;
    static constexpr std::uint32_t kMax = (1u << N) - 1;
    static constexpr std::uint32_t kTop = N <= 8 ? 255u : 65535u;
    static constexpr std::uint32_t kIndexCount = kMax + 1;
    // Decoded items that are the output elements as they stand.
    static constexpr bool kAsStored = N == 8 || N == 16;

    static unsigned extract(const Item* row, std::size_t s)
    {
        if constexpr (N == 8 || N == 16) {
            return row[s];
        } else if constexpr (N == 1) {
            return (row[s >> 3] >> (7 - (s & 7))) & 1u;
        } else if constexpr (N == 2) {
            return (row[s >> 2] >> (6 - 2 * (s & 3))) & 3u;
        } else if constexpr (N == 4) {
            return (s & 1) ? row[s >> 1] & 15u : row[s >> 1] >> 4;
        } else if constexpr (N == 12) {
            const std::uint8_t* p = row + (s >> 1) * 3;
            return (s & 1) ? ((p[1] & 15u) << 8) | p[2] : (unsigned(p[0]) << 4) | (p[1] >> 4);
        } else {
            const std::uint64_t bit = std::uint64_t(s) * N;
            const std::uint8_t* p = row + (bit >> 3);
            const unsigned shift = unsigned(bit & 7);
            std::uint32_t word = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8);
            if (shift + N > 16)
                word |= p[2];
            return (word >> (24 - shift - N)) & kMax;
        }
    }
    static Raw wrap(Raw v) { return v & kMax; }
    static Out scale(Raw v)
    {
        if constexpr (N == 8 || N == 16)
            return Out(v);
        else if constexpr (N == 1)
            return Out(0u - v);
        else
            return Out(std::uint32_t(v) * kTop / kMax);
    }
    // a and b are two's complement: half the range added with wrap-around
    // gives (a + 128) * 256 in 16-bit elements, then the engine's scale, so
    // that stored 0 is its neutral 32896.
    static Out labAB(Raw v)
    {
        const Out u = Out(scale(v) + kTop / 2 + 1);
        if constexpr (N <= 8)
            return u;
        else
            return labFromFile16(u);
    }
    static Out invert(Out v) { return Out(kTop - v); }
    static std::uint32_t index(Raw v) { return v; }
    static Out fromMap(std::uint16_t v) { return N <= 8 ? Out(v >> 8) : Out(v); }
    static Out top() { return Out(kTop); }
    // Straight colour from associated alpha: round(c * T / a), capped at T.
    static Out unpremultiply(Out c, Out a)
    {
        if (a == 0)
            return 0;
        const std::uint64_t v = (2 * std::uint64_t(c) * kTop + a) / (2 * std::uint64_t(a));
        return Out(std::min<std::uint64_t>(v, kTop));
    }
};

namespace TiffDepthDetail {

inline std::uint32_t u24(const U24& u)
{
    return std::uint32_t(u.b[0]) | (std::uint32_t(u.b[1]) << 8) | (std::uint32_t(u.b[2]) << 16);
}

// What every float-plane member shares.
struct FloatOut {
    using Out = float;
    static constexpr int kType = -3;
    static constexpr std::uint32_t kIndexCount = 65536;
    static constexpr bool kAsStored = false;
    static Out invert(Out v) { return 1.0f - v; }
    static Out fromMap(std::uint16_t v) { return float(v) / 65535.0f; }
    static Out top() { return 1.0f; }
    static Out unpremultiply(Out c, Out a)
    {
        if (!(a > 0.0f))
            return 0.0f;
        const float v = c / a;
        return v < 1.0f ? v : 1.0f;
    }
};

template <class F>
F fromBits(std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t> bits)
{
    F f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A plain floating-point value into [0, 1]; NaN gives 0.
inline float unit(double v)
{
    if (!(v > 0.0))
        return 0.0f;
    return v > 1.0 ? 1.0f : float(v);
}

inline float unit(float v)
{
    return v > 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f;
}

// The unit value of every half pattern, made on first use.
inline const float* halfUnits()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(65536);
        for (std::uint32_t h = 0; h < 65536; ++h)
            t[h] = normalizeFloat16(std::uint16_t(h));
        return t;
    }();
    return table.data();
}

// The plain value truncated toward zero to 32 bits (held at the ends, NaN
// 0), of which the low 16 bits are the index.
inline std::uint32_t truncatedIndex(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 0xFFFFu;
    if (v <= -2147483648.0)
        return 0;
    return std::uint32_t(std::int32_t(v)) & 0xFFFFu;
}

} // namespace TiffDepthDetail

// Integer samples of 24, 32 and 64 bits into float planes: the raw value
// divided into [0, 1]; Lab a and b with their top bit inverted first.
template <unsigned N>
struct TiffWideDepth : TiffDepthDetail::FloatOut {
    static_assert(N == 24 || N == 32 || N == 64);
    static constexpr unsigned kBits = N;
    using Item = std::conditional_t<N == 24, U24, std::conditional_t<N == 32, std::uint32_t, std::uint64_t>>;
    using Raw = std::conditional_t<N == 64, std::uint64_t, std::uint32_t>;
    static constexpr bool kFloat = false;

    static Raw extract(const Item* row, std::size_t s)
    {
        if constexpr (N == 24)
            return TiffDepthDetail::u24(row[s]);
        else
            return row[s];
    }
    static Raw wrap(Raw v) { return N == 24 ? Raw(v & 0xFFFFFFu) : v; }
    static Out scale(Raw v)
    {
        if constexpr (N == 24)
            return float(v) / 16777215.0f;
        else if constexpr (N == 32)
            return float(double(v) / 4294967295.0);
        else
            return float(double(v) * 0x1p-64);
    }
    static Out labAB(Raw v) { return scale(Raw(v ^ (Raw(1) << (N - 1)))); }
    static std::uint32_t index(Raw v) { return std::uint32_t(v & 0xFFFFu); }
};

// Two's-complement samples over an unsigned depth: v becomes v + 2^(N-1),
// the top bit flipped once differencing has summed the stored bits, so that
// the levels keep their order (-1 just below 0, not white beside black);
// then the unsigned depth's scaling. Palette indexes and the Lab a and b
// rule stay those of the unsigned depth.
template <class Unsigned>
struct TiffSignedDepth : Unsigned {
    using typename Unsigned::Out;
    using typename Unsigned::Raw;
    static constexpr Raw kSign = Raw(Raw(1) << (Unsigned::kBits - 1));
    // The stored items are not the output elements.
    static constexpr bool kAsStored = false;

    static Out scale(Raw v) { return Unsigned::scale(Raw(v ^ kSign)); }
};

// Floating-point samples of 16, 24, 32 and 64 bits: differencing sums the
// items' bit patterns; the value is the IEEE 754 one, brought into [0, 1]
// (NaN 0); Lab a and b are v + 0.5 brought into [0, 1].
template <unsigned N>
struct TiffFloatDepth : TiffDepthDetail::FloatOut {
    static_assert(N == 16 || N == 24 || N == 32 || N == 64);
    using Item = std::conditional_t<
        N == 16, std::uint16_t,
        std::conditional_t<N == 24, U24, std::conditional_t<N == 32, std::uint32_t, std::uint64_t>>>;
    using Raw = std::conditional_t<N == 64, std::uint64_t, std::uint32_t>;
    static constexpr bool kFloat = true;

    static Raw extract(const Item* row, std::size_t s)
    {
        if constexpr (N == 24)
            return TiffDepthDetail::u24(row[s]);
        else
            return row[s];
    }
    static Raw wrap(Raw v)
    {
        if constexpr (N == 16)
            return v & 0xFFFFu;
        else if constexpr (N == 24)
            return v & 0xFFFFFFu;
        else
            return v;
    }
    static auto plain(Raw v)
    {
        if constexpr (N == 16)
            return halfToFloat(std::uint16_t(v));
        else if constexpr (N == 24)
            return float24ToFloat(v);
        else if constexpr (N == 32)
            return TiffDepthDetail::fromBits<float>(v);
        else
            return TiffDepthDetail::fromBits<double>(v);
    }
    static Out scale(Raw v)
    {
        if constexpr (N == 16)
            return TiffDepthDetail::halfUnits()[v & 0xFFFFu];
        else
            return TiffDepthDetail::unit(plain(v));
    }
    // a / 255 with 0 neutral; a value above 0.5 is a negative a wrapped
    // into the top half, as the integer forms' two's complement.
    static Out labAB(Raw v)
    {
        double x = double(plain(v));
        if (x > 0.5)
            x -= 1.0;
        return TiffDepthDetail::unit(x + 128.0 / 255.0);
    }
    static std::uint32_t index(Raw v) { return TiffDepthDetail::truncatedIndex(double(plain(v))); }
};

} // namespace Orvik::Document::FileFormat
