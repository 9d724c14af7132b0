#pragma once
// Private to Mul3Kernels*.cpp: the SSE2 three-plane multiplication,
// instantiated by result type in one file each. The working form follows
// the three factors (Rules::WorkingType); Rules::productOfThree is the rule.

#include "processing/simd/WorkingLanes.h"

namespace Orvik::DataStorage::Simd {

namespace Mul3Detail {

using Frame::Halves;
using Rules::u16;
using Rules::u8;

// floor(x / 65025) by shifts and adds, exact for every x below 2^26.
inline __m128i div65025(__m128i x)
{
    const __m128i t0 = _mm_add_epi32(_mm_slli_epi32(x, 1), x);
    const __m128i t1 = _mm_add_epi32(_mm_srli_epi32(t0, 9), x);
    const __m128i t2 = _mm_add_epi32(_mm_srli_epi32(t1, 6), t0);
    const __m128i t3 = _mm_add_epi32(_mm_srli_epi32(t2, 9), x);
    const __m128i t4 = _mm_add_epi32(_mm_srli_epi32(t3, 7), x);
    return _mm_srli_epi32(t4, 16);
}

// (a * b * c + 32258) / 65025 on eight lanes of 8-bit values: a * b fits
// 16 bits, only the product with c widens to 32.
inline __m128i productOfThreeBytes(__m128i a, __m128i b, __m128i c)
{
    const __m128i p = _mm_mullo_epi16(a, b);
    const __m128i pl = _mm_mullo_epi16(p, c), ph = _mm_mulhi_epu16(p, c);
    const __m128i addend = _mm_set1_epi32(32258);
    const __m128i lo = div65025(_mm_add_epi32(_mm_unpacklo_epi16(pl, ph), addend));
    const __m128i hi = div65025(_mm_add_epi32(_mm_unpackhi_epi16(pl, ph), addend));
    return _mm_packs_epi32(lo, hi);
}

template <class D, class S1, class S2, class S3> struct Mul3Fn {
    using C = Rules::WorkingType<S1, S2, S3>;

    template <bool Stream> void step(D* d, const S1* a, const S2* b, const S3* c) const
    {
        if constexpr (Rules::isFloat<C>) {
            const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b), z = Frame::loadUnit(c);
            Frame::Quad p;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                p.g[g] = _mm_mul_ps(_mm_mul_ps(x.g[g], y.g[g]), z.g[g]);
            Frame::store<Stream>(d, Frame::narrow<D>(p));
        } else if constexpr (std::is_same_v<D, u8> && std::is_same_v<S1, u8> && std::is_same_v<S2, u8> &&
                             std::is_same_v<S3, u8>) {
            // All 8-bit: the even/odd byte working form.
            const Halves x = Frame::evenOddBytes(a), y = Frame::evenOddBytes(b), z = Frame::evenOddBytes(c);
            Frame::store<Stream>(d, Frame::fromEvenOdd({productOfThreeBytes(x.lo, y.lo, z.lo),
                                                        productOfThreeBytes(x.hi, y.hi, z.hi)}));
        } else {
            const Halves x = Frame::toWorking<C>(a), y = Frame::toWorking<C>(b), z = Frame::toWorking<C>(c);
            Halves p;
            if constexpr (std::is_same_v<C, u8>)
                p = {productOfThreeBytes(x.lo, y.lo, z.lo), productOfThreeBytes(x.hi, y.hi, z.hi)};
            else
                p = Frame::productOf<u16>(Frame::productOf<u16>(x, y), z);
            Frame::store<Stream>(d, Frame::fromWorking<D, C>(p));
        }
    }
};

} // namespace Mul3Detail

template <class D, class S1, class S2, class S3>
void mul3Kernel(int width, int height, int step, D* dst, const S1* s1, const S2* s2, const S3* s3)
{
    Frame::run(width, height, step, Mul3Detail::Mul3Fn<D, S1, S2, S3>{}, dst, s1, s2, s3);
}

#define ORVIK_MUL3_3(D, S1, S2)                                                                                \
    template void mul3Kernel<D, S1, S2, Rules::u8>(int, int, int, D*, const S1*, const S2*, const Rules::u8*); \
    template void mul3Kernel<D, S1, S2, Rules::u16>(int, int, int, D*, const S1*, const S2*,                  \
                                                    const Rules::u16*);                                        \
    template void mul3Kernel<D, S1, S2, float>(int, int, int, D*, const S1*, const S2*, const float*);
#define ORVIK_MUL3_2(D, S1) ORVIK_MUL3_3(D, S1, Rules::u8) ORVIK_MUL3_3(D, S1, Rules::u16) ORVIK_MUL3_3(D, S1, float)
#define ORVIK_MUL3_1(D) ORVIK_MUL3_2(D, Rules::u8) ORVIK_MUL3_2(D, Rules::u16) ORVIK_MUL3_2(D, float)

} // namespace Orvik::DataStorage::Simd
