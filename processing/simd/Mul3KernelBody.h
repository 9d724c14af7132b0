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

// (a * b * c + 32258) / 65025 on eight 16-bit lanes of 8-bit a and b, with
// c given as c << 8. With p = a * b, the pair of 16-bit products of p and
// c << 8 splits p * c into h = p * c >> 8 and l = p * c & 255, and
// p * c = 255h + (h + l), so (p * c + 128) / 255 = h + (h + l + 128) / 255
// with h + l + 128 below 65536; the quotient by 65025 is then
// (that + 126) / 255. Each / 255 is x / 255 = (x + 1) * 257 >> 16, exact
// for x up to 65534, one multiply and no shift. Exact for every triple.
inline __m128i productOfThreeBytes(__m128i a, __m128i b, __m128i cHigh)
{
    const __m128i k = _mm_set1_epi16(257);
    const __m128i p = _mm_mullo_epi16(a, b);
    const __m128i h = _mm_mulhi_epu16(p, cHigh);
    const __m128i l = _mm_srli_epi16(_mm_mullo_epi16(p, cHigh), 8);
    const __m128i rest = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(h, _mm_set1_epi16(129)), l), k);
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(h, _mm_set1_epi16(127)), rest), k);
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
            // All 8-bit: the bytes widened by unpacking (c straight into the
            // high byte) and packed back, so the split costs no shifts.
            const __m128i x = Frame::loadRaw(a), y = Frame::loadRaw(b), z = Frame::loadRaw(c);
            const __m128i zero = _mm_setzero_si128();
            const __m128i lo = productOfThreeBytes(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero),
                                                   _mm_unpacklo_epi8(zero, z));
            const __m128i hi = productOfThreeBytes(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero),
                                                   _mm_unpackhi_epi8(zero, z));
            Frame::store<Stream>(d, Frame::Lanes<u8>{{_mm_packus_epi16(lo, hi)}});
        } else {
            const Halves x = Frame::toWorking<C>(a), y = Frame::toWorking<C>(b), z = Frame::toWorking<C>(c);
            Halves p;
            if constexpr (std::is_same_v<C, u8>)
                p = {productOfThreeBytes(x.lo, y.lo, _mm_slli_epi16(z.lo, 8)),
                     productOfThreeBytes(x.hi, y.hi, _mm_slli_epi16(z.hi, 8))};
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
    // All 8-bit or all 16-bit: the AVX2 form where there is one (same
    // values; it has no streaming stores).
    if constexpr (std::is_same_v<D, Rules::u8> && std::is_same_v<S1, Rules::u8> && std::is_same_v<S2, Rules::u8> &&
                  std::is_same_v<S3, Rules::u8>) {
        if (step == 16 && !streamingStores() && avx2Available()) {
            mul3U8Avx2(width, height, dst, s1, s2, s3);
            return;
        }
    }
    if constexpr (std::is_same_v<D, Rules::u16> && std::is_same_v<S1, Rules::u16> && std::is_same_v<S2, Rules::u16> &&
                  std::is_same_v<S3, Rules::u16>) {
        if (step == 16 && !streamingStores() && avx2Available()) {
            mul3U16Avx2(width, height, dst, s1, s2, s3);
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
