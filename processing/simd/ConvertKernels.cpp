/*
 * Converts runs of 8-bit, 16-bit and float elements between one another, 16 elements per step.
 * Each convertKernel overload sets up its constants and hands blocks() a lambda that loads,
 * converts and stores one group of 16. blocks() rounds the count down, picks streaming or plain
 * stores once for the whole run, and returns the number converted, which the caller needs to
 * finish the tail. The float to integer overloads share scaledToInt, so their rounding and limits
 * agree.
 */
#include "processing/simd/ConvertKernels.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>

namespace Orvik::DataStorage::Simd {

namespace {

// ORing the addresses merges their low bits, so the test passes only if both are multiples of 16:
// 0x1000 and 0x1008 leave 8 and fail.
inline bool aligned16(const void* a, const void* b)
{
    return ((reinterpret_cast<std::uintptr_t>(a) | reinterpret_cast<std::uintptr_t>(b)) & 15u) == 0;
}

// The streaming form faults on an address that is not a multiple of 16, so Stream may be true only
// on the path where blocks() has tested the alignment.
template <bool Stream> inline void store(void* p, __m128i v)
{
    if (Stream)
        _mm_stream_si128(static_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
template <bool Stream> inline void storePs(float* p, __m128 v)
{
    if (Stream)
        _mm_stream_ps(p, v);
    else
        _mm_storeu_ps(p, v);
}

inline __m128i load(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// The element rule: x * scale + 0.5 (two single-precision roundings)
// clamped to [0, maxValue] and truncated, so halves go up as they do one
// element at a time; NaN becomes 0 (maxps answers its second operand).
inline __m128i scaledToInt(__m128 x, __m128 scale, __m128 maxValue)
{
    __m128 v = _mm_add_ps(_mm_mul_ps(x, scale), _mm_set1_ps(0.5f));
    v = _mm_max_ps(v, _mm_setzero_ps());
    // The limit has to come before the conversion: a float beyond the int range converts to the
    // most negative int, which the packs would turn into 0 instead of full scale. With scale 255,
    // x = 0.5 gives 127.5 + 0.5 = 128, and x = 2 gives 510.5, limited to 255.
    v = _mm_min_ps(v, maxValue);
    return _mm_cvttps_epi32(v);
}

// Runs body over blocks of 16 with streaming stores when both ends are aligned.
template <class Body> inline int blocks(int count, const void* dst, const void* src, Body body)
{
    // Clears the low four bits: 37 becomes 32, leaving 5 to the caller. Counts below 16, negative
    // ones included, end up at or below 0 and nothing is touched.
    const int n = count & ~15;
    if (n <= 0)
        return 0;
    if (aligned16(dst, src)) {
        // The store kind travels as the type of the second argument, so the lambda can use it as a
        // template argument and no test is left inside the loop.
        for (int i = 0; i < n; i += 16)
            body(i, std::integral_constant<bool, true>());
        // Streaming stores are weakly ordered; without the fence another thread told that the run
        // is done could still read old data.
        _mm_sfence();
    } else {
        for (int i = 0; i < n; i += 16)
            body(i, std::integral_constant<bool, false>());
    }
    return n;
}

} // namespace

int convertKernel(int count, std::uint8_t* dst, const std::uint16_t* src)
{
    const __m128i bias = _mm_set1_epi16(127);
    const __m128i mul = _mm_set1_epi16(static_cast<short>(65281));
    return blocks(count, dst, src, [&](int i, auto stream) {
        // The add saturates so that the largest inputs do not wrap to small sums: 65535 stays
        // 65535, which still gives 255.
        __m128i a = _mm_adds_epu16(load(src + i), bias);
        __m128i b = _mm_adds_epu16(load(src + i + 8), bias);
        // Divides by 257 without a division: the high half of the product and the shift by 8
        // together take t * 65281 >> 24. For v = 129, t = 256 gives 0; for v = 130, t = 257 gives
        // 16777217 >> 24 = 1.
        a = _mm_srli_epi16(_mm_mulhi_epu16(a, mul), 8);
        b = _mm_srli_epi16(_mm_mulhi_epu16(b, mul), 8);
        store<decltype(stream)::value>(dst + i, _mm_packus_epi16(a, b));
    });
}

int convertKernel(int count, std::uint8_t* dst, const float* src)
{
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 maxValue = _mm_set1_ps(255.0f);
    return blocks(count, dst, src, [&](int i, auto stream) {
        const __m128i a = scaledToInt(_mm_loadu_ps(src + i), scale, maxValue);
        const __m128i b = scaledToInt(_mm_loadu_ps(src + i + 4), scale, maxValue);
        const __m128i c = scaledToInt(_mm_loadu_ps(src + i + 8), scale, maxValue);
        const __m128i d = scaledToInt(_mm_loadu_ps(src + i + 12), scale, maxValue);
        const __m128i lo = _mm_packs_epi32(a, b);
        const __m128i hi = _mm_packs_epi32(c, d);
        store<decltype(stream)::value>(dst + i, _mm_packus_epi16(lo, hi));
    });
}

int convertKernel(int count, std::uint16_t* dst, const std::uint8_t* src)
{
    return blocks(count, dst, src, [&](int i, auto stream) {
        const __m128i v = load(src + i);
        // Interleaving a byte with itself gives v * 257.
        store<decltype(stream)::value>(dst + i, _mm_unpacklo_epi8(v, v));
        // The upper eight bytes fill elements 8 to 15; a byte 0x80 becomes 0x8080, or 32896.
        store<decltype(stream)::value>(dst + i + 8, _mm_unpackhi_epi8(v, v));
    });
}

int convertKernel(int count, std::uint16_t* dst, const float* src)
{
    const __m128 scale = _mm_set1_ps(65535.0f);
    const __m128 maxValue = _mm_set1_ps(65535.0f);
    const __m128i bias32 = _mm_set1_epi32(32768);
    const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
    // SSE2 has no unsigned 32-to-16 pack: shift into the signed range, pack, shift back.
    auto pack = [&](__m128i a, __m128i b) {
        // 65535 becomes 32767, packs unchanged and flips back to 0xFFFF; 0 goes through -32768.
        // Without the bias the signed pack would cap everything above 32767.
        return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(a, bias32), _mm_sub_epi32(b, bias32)), bias16);
    };
    return blocks(count, dst, src, [&](int i, auto stream) {
        const __m128i a = scaledToInt(_mm_loadu_ps(src + i), scale, maxValue);
        const __m128i b = scaledToInt(_mm_loadu_ps(src + i + 4), scale, maxValue);
        const __m128i c = scaledToInt(_mm_loadu_ps(src + i + 8), scale, maxValue);
        const __m128i d = scaledToInt(_mm_loadu_ps(src + i + 12), scale, maxValue);
        store<decltype(stream)::value>(dst + i, pack(a, b));
        store<decltype(stream)::value>(dst + i + 8, pack(c, d));
    });
}

int convertKernel(int count, float* dst, const std::uint8_t* src)
{
    // Multiplying by the rounded reciprocal matches the scalar rule bit for bit; a division could
    // differ in the last bit between the blocks and the tail.
    const __m128 scale = _mm_set1_ps(kInv255f);
    const __m128i zero = _mm_setzero_si128();
    return blocks(count, dst, src, [&](int i, auto stream) {
        const __m128i v = load(src + i);
        const __m128i lo = _mm_unpacklo_epi8(v, zero);
        const __m128i hi = _mm_unpackhi_epi8(v, zero);
        constexpr bool s = decltype(stream)::value;
        storePs<s>(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), scale));
        storePs<s>(dst + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), scale));
        storePs<s>(dst + i + 8, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), scale));
        storePs<s>(dst + i + 12, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), scale));
    });
}

int convertKernel(int count, float* dst, const std::uint16_t* src)
{
    const __m128 scale = _mm_set1_ps(kInv65535f);
    const __m128i zero = _mm_setzero_si128();
    return blocks(count, dst, src, [&](int i, auto stream) {
        const __m128i a = load(src + i);
        const __m128i b = load(src + i + 8);
        constexpr bool s = decltype(stream)::value;
        // Interleaving with zero widens without a sign, so values above 32767 stay positive in the
        // signed int to float conversion.
        storePs<s>(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(a, zero)), scale));
        storePs<s>(dst + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(a, zero)), scale));
        storePs<s>(dst + i + 8, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(b, zero)), scale));
        storePs<s>(dst + i + 12, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(b, zero)), scale));
    });
}

} // namespace Orvik::DataStorage::Simd
