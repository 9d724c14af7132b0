// The SSE2 constant-weight mix of two float sources (Plain::lerpConstFloat).

#include "processing/simd/KernelFrame.h"

namespace Orvik::DataStorage::Simd {

namespace {

// (1 - k) * a + k * b, each product rounded on its own as the portable form does.
template <class D> struct LerpConstFloatFn {
    __m128 k, u;

    template <bool Stream> void step(D* d, const float* a, const float* b) const
    {
        Frame::Quad q;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            q.g[g] =
                _mm_add_ps(_mm_mul_ps(u, _mm_loadu_ps(a + 4 * g)), _mm_mul_ps(k, _mm_loadu_ps(b + 4 * g)));
        Frame::store<Stream>(d, Frame::narrow<D>(q));
    }
};

} // namespace

template <class D>
void lerpConstFloatKernel(int width, int height, int step, float k, D* dst, const float* a, const float* b)
{
    Frame::run(width, height, step, LerpConstFloatFn<D>{_mm_set1_ps(k), _mm_set1_ps(1.0f - k)}, dst, a, b);
}

template void lerpConstFloatKernel<Rules::u8>(int, int, int, float, Rules::u8*, const float*, const float*);
template void lerpConstFloatKernel<Rules::u16>(int, int, int, float, Rules::u16*, const float*, const float*);
template void lerpConstFloatKernel<float>(int, int, int, float, float*, const float*, const float*);

} // namespace Orvik::DataStorage::Simd
