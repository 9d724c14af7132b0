// The SSE2 alpha union at full opacity.

#include "processing/simd/KernelFrame.h"

namespace Orvik::DataStorage::Simd {

namespace {

template <class D, class S1, class S2> struct UnionFn {
    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b);
        Frame::Quad u;
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            u.g[g] = _mm_sub_ps(_mm_add_ps(x.g[g], y.g[g]), _mm_mul_ps(x.g[g], y.g[g]));
        Frame::store<Stream>(d, Frame::narrow<D>(u));
    }
};

} // namespace

template <class D, class S1, class S2>
void alphaBlendKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    Frame::run(width, height, step, UnionFn<D, S1, S2>{}, dst, src1, src2);
}

using Rules::u16;
using Rules::u8;

#define ORVIK_UNION_3(D, S1, S2) template void alphaBlendKernel<D, S1, S2>(int, int, int, D*, const S1*, const S2*);
#define ORVIK_UNION_2(D, S1) ORVIK_UNION_3(D, S1, u8) ORVIK_UNION_3(D, S1, u16) ORVIK_UNION_3(D, S1, float)
#define ORVIK_UNION_1(D) ORVIK_UNION_2(D, u8) ORVIK_UNION_2(D, u16) ORVIK_UNION_2(D, float)

ORVIK_UNION_1(u8)
ORVIK_UNION_1(u16)
ORVIK_UNION_1(float)

} // namespace Orvik::DataStorage::Simd
