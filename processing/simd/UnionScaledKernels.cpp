// The SSE2 alpha union for an empty first source: source 2 scaled by the
// opacity, in source 2's own depth for integers (Plain::alphaBlendScaled).

#include "processing/simd/VectorKernels.h"
#include "processing/simd/WorkingLanes.h"

namespace Orvik::DataStorage::Simd {

namespace {

using Rules::u16;
using Rules::u8;

// (k * v + 127) / 255 on the even and the odd bytes of a step, each in
// 16-bit lanes (k * v <= 65025, so / 255 is * 32897 >> 23 with no carry).
template <class D> struct ScaledBytesFn {
    __m128i k;

    template <bool Stream> void step(D* d, const u8* b) const
    {
        const __m128i x = Frame::loadRaw(b);
        const __m128i even =
            Frame::div255Rounded(_mm_mullo_epi16(_mm_and_si128(x, _mm_set1_epi16(0x00FF)), k));
        const __m128i odd = Frame::div255Rounded(_mm_mullo_epi16(_mm_srli_epi16(x, 8), k));
        if constexpr (std::is_same_v<D, u8>) {
            Frame::store<Stream>(d, Frame::Lanes<u8>{{_mm_or_si128(even, _mm_slli_epi16(odd, 8))}});
        } else {
            const Frame::Halves inOrder{_mm_unpacklo_epi16(even, odd), _mm_unpackhi_epi16(even, odd)};
            Frame::store<Stream>(d, Frame::fromWorking<D, u8>(inOrder));
        }
    }
};

// (k * v + 32767) / 65535 in 16-bit lanes from the halves of the products.
template <class D> struct ScaledWordsFn {
    __m128i k;

    template <bool Stream> void step(D* d, const u16* b) const
    {
        const Frame::Halves q{Frame::productWords(Frame::loadRaw(b), k),
                              Frame::productWords(Frame::loadRaw(b + 8), k)};
        Frame::store<Stream>(d, Frame::fromWorking<D, u16>(q));
    }
};

template <class D> struct ScaledFloatsFn {
    __m128 opacity;

    template <bool Stream> void step(D* d, const float* b) const
    {
        Frame::Quad q = Frame::loadUnit(b);
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            q.g[g] = _mm_mul_ps(opacity, q.g[g]);
        Frame::store<Stream>(d, Frame::narrow<D>(q));
    }
};

} // namespace

template <class D, class S2>
void alphaBlendScaledKernel(int width, int height, int step, float opacity, D* dst, const S2* src2)
{
    if constexpr (std::is_same_v<S2, u8>) {
        const __m128i k = _mm_set1_epi16(short(Rules::floatToIntNearestEven<u8>(opacity)));
        Frame::run(width, height, step, ScaledBytesFn<D>{k}, dst, src2);
    } else if constexpr (std::is_same_v<S2, u16>) {
        const __m128i k = _mm_set1_epi16(short(Rules::floatToIntNearestEven<u16>(opacity)));
        Frame::run(width, height, step, ScaledWordsFn<D>{k}, dst, src2);
    } else {
        Frame::run(width, height, step, ScaledFloatsFn<D>{_mm_set1_ps(opacity)}, dst, src2);
    }
}

#define ORVIK_UNION_SCALED(D)                                                                                \
    template void alphaBlendScaledKernel<D, u8>(int, int, int, float, D*, const u8*);                        \
    template void alphaBlendScaledKernel<D, u16>(int, int, int, float, D*, const u16*);                      \
    template void alphaBlendScaledKernel<D, float>(int, int, int, float, D*, const float*);
ORVIK_UNION_SCALED(u8)
ORVIK_UNION_SCALED(u16)
ORVIK_UNION_SCALED(float)

} // namespace Orvik::DataStorage::Simd
