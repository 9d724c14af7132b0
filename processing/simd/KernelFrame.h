#pragma once
// Private to the SSE2 kernel sources: the frame every tile kernel shares.
// A kernel walks `height` rows 64 elements apart, 16 elements per step
// (a run of 64·h elements in one row works too), reads all inputs of a step
// before it writes, and gives exactly the values of its portable form in
// Plain. Loads widen any element type to four groups of normalised floats;
// stores narrow them back clamped in float first (NaN gives 0, ties to
// even), so out-of-range floats saturate instead of wrapping. Stores are
// plain; with streamingStores() on, aligned blocks go out as streaming
// stores instead, ended by one fence so a thread that takes the block over
// sees them.

#include "processing/simd/PixelRules.h"
#include "processing/simd/TileAhead.h"
#include "processing/simd/VectorKernels.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>

namespace Orvik::DataStorage::Simd::Frame {

using Rules::u16;
using Rules::u8;

constexpr long kRowStep = 64;

// Sixteen elements as floats, four per group in element order.
struct Quad {
    __m128 g[4];
};

// Sixteen elements of type T in their own registers: one for 8-bit, two
// for 16-bit, four for float (held as integer vectors; only moved).
template <class T> struct Lanes {
    __m128i v[sizeof(T)];
};
template <class T> constexpr int kPerRegister = int(16 / sizeof(T));

inline __m128i loadRaw(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

template <class T> inline Lanes<T> loadLanes(const T* p)
{
    Lanes<T> l;
    #pragma GCC unroll 4
    for (int k = 0; k < int(sizeof(T)); ++k)
        l.v[k] = loadRaw(p + k * kPerRegister<T>);
    return l;
}

template <bool Stream, class T> inline void store(T* p, const Lanes<T>& l)
{
    #pragma GCC unroll 4
    for (int k = 0; k < int(sizeof(T)); ++k) {
        auto* q = reinterpret_cast<__m128i*>(p + k * kPerRegister<T>);
        if constexpr (Stream)
            _mm_stream_si128(q, l.v[k]);
        else
            _mm_storeu_si128(q, l.v[k]);
    }
}

// Sixteen elements normalised: integers times the rounded reciprocal of
// their full scale (never divided), floats as stored.
template <class T> inline Quad loadUnit(const T* p)
{
    Quad q;
    const __m128i z = _mm_setzero_si128();
    if constexpr (std::is_same_v<T, u8>) {
        const __m128 k = _mm_set1_ps(Rules::Limits<u8>::recip);
        const __m128i x = loadRaw(p);
        const __m128i lo = _mm_unpacklo_epi8(x, z), hi = _mm_unpackhi_epi8(x, z);
        q.g[0] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), k);
        q.g[1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)), k);
        q.g[2] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), k);
        q.g[3] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)), k);
    } else if constexpr (std::is_same_v<T, u16>) {
        const __m128 k = _mm_set1_ps(Rules::Limits<u16>::recip);
        const __m128i a = loadRaw(p), b = loadRaw(p + 8);
        q.g[0] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(a, z)), k);
        q.g[1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(a, z)), k);
        q.g[2] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(b, z)), k);
        q.g[3] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(b, z)), k);
    } else {
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            q.g[g] = _mm_loadu_ps(p + 4 * g);
    }
    return q;
}

// Group g (elements 4g to 4g + 3) of loadUnit(p) on its own, for steps
// that would otherwise hold more groups than there are registers.
template <class T> inline __m128 loadGroup(const T* p, int g)
{
    const __m128i z = _mm_setzero_si128();
    if constexpr (std::is_same_v<T, u8>) {
        std::int32_t bytes;
        std::memcpy(&bytes, p + 4 * g, 4);
        const __m128i x = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), z), z);
        return _mm_mul_ps(_mm_cvtepi32_ps(x), _mm_set1_ps(Rules::Limits<u8>::recip));
    } else if constexpr (std::is_same_v<T, u16>) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4 * g));
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(x, z)), _mm_set1_ps(Rules::Limits<u16>::recip));
    } else {
        return _mm_loadu_ps(p + 4 * g);
    }
}

// x * full scale limited to 0..full (max answers 0 for NaN), then rounded
// to nearest with ties to even: Rules::floatToIntNearestEven, four at a time.
template <class I> inline __m128i scaledInt(__m128 x)
{
    const __m128 full = _mm_set1_ps(float(Rules::Limits<I>::max));
    __m128 v = _mm_mul_ps(x, full);
    v = _mm_max_ps(v, _mm_setzero_ps());
    v = _mm_min_ps(v, full);
    return _mm_cvtps_epi32(v);
}

// Four vectors of 32-bit values in 0..65535 into two of 16-bit lanes
// (SSE2 has only the signed pack, so bias by 32768 around it).
inline __m128i packWords(__m128i a, __m128i b)
{
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias)), flip);
}

// 16-bit lanes to 8-bit values in 16-bit lanes: floor((v + 127) / 257) as
// min(v + 127, 65535) * 65281 >> 24 (equal for every 16-bit v).
inline __m128i wordsToByteValues(__m128i v)
{
    const __m128i t = _mm_adds_epu16(v, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(65281))), 8);
}

// Normalised results into the result type.
template <class D> inline Lanes<D> narrow(const Quad& q)
{
    Lanes<D> l;
    if constexpr (std::is_same_v<D, u8>) {
        const __m128i a = _mm_packs_epi32(scaledInt<u8>(q.g[0]), scaledInt<u8>(q.g[1]));
        const __m128i b = _mm_packs_epi32(scaledInt<u8>(q.g[2]), scaledInt<u8>(q.g[3]));
        l.v[0] = _mm_packus_epi16(a, b);
    } else if constexpr (std::is_same_v<D, u16>) {
        l.v[0] = packWords(scaledInt<u16>(q.g[0]), scaledInt<u16>(q.g[1]));
        l.v[1] = packWords(scaledInt<u16>(q.g[2]), scaledInt<u16>(q.g[3]));
    } else {
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            l.v[g] = _mm_castps_si128(q.g[g]);
    }
    return l;
}

// Per-group lane masks (all ones or zero) reshaped to the lanes of D.
template <class D> inline Lanes<D> maskFor(const Quad& m)
{
    Lanes<D> l;
    __m128i i[4];
    #pragma GCC unroll 4
    for (int g = 0; g < 4; ++g)
        i[g] = _mm_castps_si128(m.g[g]);
    if constexpr (std::is_same_v<D, u8>) {
        l.v[0] = _mm_packs_epi16(_mm_packs_epi32(i[0], i[1]), _mm_packs_epi32(i[2], i[3]));
    } else if constexpr (std::is_same_v<D, u16>) {
        l.v[0] = _mm_packs_epi32(i[0], i[1]);
        l.v[1] = _mm_packs_epi32(i[2], i[3]);
    } else {
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            l.v[g] = i[g];
    }
    return l;
}

// a where the mask is set, else b.
template <class D> inline Lanes<D> select(const Lanes<D>& mask, const Lanes<D>& a, const Lanes<D>& b)
{
    Lanes<D> l;
    #pragma GCC unroll 4
    for (int k = 0; k < int(sizeof(D)); ++k)
        l.v[k] = _mm_or_si128(_mm_and_si128(mask.v[k], a.v[k]), _mm_andnot_si128(mask.v[k], b.v[k]));
    return l;
}

// Sixteen elements of p converted to D without arithmetic, as
// Rules::convert<D, S, true>; n is loadUnit(p), already at hand.
template <class D, class S> inline Lanes<D> convertElements(const S* p, const Quad& n)
{
    if constexpr (std::is_same_v<D, S>) {
        return loadLanes(p);
    } else if constexpr (std::is_same_v<D, u16> && std::is_same_v<S, u8>) {
        const __m128i x = loadRaw(p), z = _mm_setzero_si128(), k = _mm_set1_epi16(257);
        return {{_mm_mullo_epi16(_mm_unpacklo_epi8(x, z), k), _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), k)}};
    } else if constexpr (std::is_same_v<D, u8> && std::is_same_v<S, u16>) {
        return {{_mm_packus_epi16(wordsToByteValues(loadRaw(p)), wordsToByteValues(loadRaw(p + 8)))}};
    } else {
        // Float to integer rounds like a result; integer to float is the normalised value.
        return narrow<D>(n);
    }
}

template <class... P> inline bool aligned16(const P*... p)
{
    return ((reinterpret_cast<std::uintptr_t>(p) | ...) & 15u) == 0;
}

template <bool Stream, class Fn, class D, class... S>
inline void walk(int width, int height, int step, const Fn& fn, D* dst, const S*... src)
{
    // All-8-bit whole tiles fetch the next tile's lines (TileAhead.h).
    constexpr bool bytes = sizeof(D) == 1 && ((sizeof(S) == 1) && ...);
    const TileAhead* ahead = nullptr;
    if constexpr (bytes) {
        const TileAhead& t = tileAhead();
        if (t.count > 0 && long(width) * height == 64 * 64)
            ahead = &t;
    }
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * kRowStep;
        for (int x = 0; x < width; x += step) {
            const long i = row + x;
            if (bytes && ahead && (i & 63) == 0)
                fetchAhead(*ahead, i);
            fn.template step<Stream>(dst + i, (src + i)...);
        }
    }
}

// Runs fn.step<Stream>(dst, src...) over the block, 16 elements a step.
template <class Fn, class D, class... S>
inline void run(int width, int height, int step, const Fn& fn, D* dst, const S*... src)
{
    if (aligned16(dst, src...) && streamingStores()) {
        walk<true>(width, height, step, fn, dst, src...);
        _mm_sfence();
    } else {
        walk<false>(width, height, step, fn, dst, src...);
    }
}

} // namespace Orvik::DataStorage::Simd::Frame
