#pragma once
// Private to Mul3Kernels*.cpp: the SSE2 three-plane multiplication,
// instantiated by result type in one file each. The working form follows
// the three factors (Rules::WorkingType); Rules::productOfThree is the rule.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/Mul3KernelsAvx2.h"
#include "processing/simd/WorkingLanes.h"

namespace Orvik::DataStorage::Simd {

namespace Mul3Detail {

using Frame::Halves;
using Rules::u16;
using Rules::u8;

// (a * b * c + 32258) / 65025 on eight lanes of 8-bit values, in 16-bit
// lanes alone: with p = a * b = 255u + v (v < 255) and
// 32258 = 255 * 126 + 128, (p * c + 32258) / 255 is u * c + 126 +
// (v * c + 128) / 255, below 65536, and a second / 255 gives the quotient
// by 65025 (each / 255 of a 16-bit value is * 0x8081 >> 23). Exact for
// every triple of 8-bit values.
inline __m128i productOfThreeBytes(__m128i a, __m128i b, __m128i c)
{
    const __m128i k = _mm_set1_epi16(short(0x8081));
    const auto div255 = [&](__m128i w) { return _mm_srli_epi16(_mm_mulhi_epu16(w, k), 7); };
    const __m128i p = _mm_mullo_epi16(a, b);
    const __m128i u = div255(p);
    const __m128i v = _mm_sub_epi16(p, _mm_mullo_epi16(u, _mm_set1_epi16(255)));
    const __m128i rest = div255(_mm_add_epi16(_mm_mullo_epi16(v, c), _mm_set1_epi16(128)));
    const __m128i q1 = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(u, c), _mm_set1_epi16(126)), rest);
    return div255(q1);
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
    // All 8-bit: the AVX2 form where there is one (same bytes; it has no
    // streaming stores).
    if constexpr (std::is_same_v<D, Rules::u8> && std::is_same_v<S1, Rules::u8> && std::is_same_v<S2, Rules::u8> &&
                  std::is_same_v<S3, Rules::u8>) {
        if (step == 16 && !streamingStores() && avx2Available()) {
            mul3U8Avx2(width, height, dst, s1, s2, s3);
            return;
        }
    }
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
