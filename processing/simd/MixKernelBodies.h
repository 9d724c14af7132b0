/*
 * Computes two-way mixes and three-plane products one element at a time. A shared block walk hands
 * an index to a lambda, which brings the sources to a working type, applies a rule from MixRules.h
 * and converts the result to the destination type. No state passes between elements. A source file
 * gets the kernels of one result type by expanding ORVIK_MIX_1 inside this namespace.
 */
#pragma once
// The bodies of the mix kernels, private to the three files that instantiate
// them by result type (one file would take a minute to compile).

#include "processing/simd/MixKernels.h"
#include "processing/simd/MixRules.h"

namespace Orvik::DataStorage::Simd::Plain {

using namespace Rules;

namespace MixDetail {

constexpr int kRowStep = 64;

// The index given to f counts from the start of the block, so one index serves all planes and they
// must share the row distance. The last step runs whole: width 20 at step 16 writes 32 elements a
// row.
template <class D, class F> inline void forBlock(int width, int height, int step, D* dst, F f)
{
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * kRowStep;
        for (int x = 0; x < width; x += step)
            for (int i = x; i < x + step; ++i)
                dst[row + i] = f(row + i);
    }
}

} // namespace MixDetail

// The weight's type has no say in P, so a float weight over integer sources is first rounded to P.
// In 8 bits, a = 10, b = 20 and t = 128 give (10 * 127 + 20 * 128 + half) / 255 = 15.
template <class D, class S1, class S2, class W>
void lerp(int width, int height, int step, D* dst, const S1* a, const S2* b, const W* w)
{
    using P = WorkingType<S1, S2>;
    MixDetail::forBlock(width, height, step, dst, [&](long i) {
        const P t = convert<P, W, true>(w[i]);
        return convert<D, P, true>(mixByWeight<P>(convert<P, S1, true>(a[i]), convert<P, S2, true>(b[i]), t));
    });
}

// Here W takes part in M, so the weight's type can change the type the colours are mixed in. The
// caller passes o already in M.
template <class D, class S1, class S2, class W>
void lerpScaled(int width, int height, int step, WorkingType<S1, S2, W> o, D* dst, const S1* a, const S2* b,
                const W* w)
{
    using M = WorkingType<S1, S2, W>;
    MixDetail::forBlock(width, height, step, dst, [&](long i) {
        // The scaled weight is rounded before the mix: in 8 bits o = 128 and w = 200 give t = 100.
        const M t = scaleWeight<M>(o, convert<M, W, true>(w[i]));
        return convert<D, M, true>(mixByWeight<M>(convert<M, S1, true>(a[i]), convert<M, S2, true>(b[i]), t));
    });
}

// k is not clamped, and k = 0 still evaluates 0 * b, so a NaN in b reaches the result.
template <class D>
void lerpConstFloat(int width, int height, int step, float k, D* dst, const float* a, const float* b)
{
    MixDetail::forBlock(width, height, step, dst, [&](long i) { return convert<D, float, true>(mixByWeight(a[i], b[i], k)); });
}

// The order of the sources can matter in 16 bits, where the first pair is rounded before s3 comes
// in.
template <class D, class S1, class S2, class S3>
void mul3(int width, int height, int step, D* dst, const S1* s1, const S2* s2, const S3* s3)
{
    using C = WorkingType<S1, S2, S3>;
    MixDetail::forBlock(width, height, step, dst, [&](long i) {
        return convert<D, C, true>(productOfThree<C>(convert<C, S1, true>(s1[i]), convert<C, S2, true>(s2[i]),
                                                     convert<C, S3, true>(s3[i])));
    });
}

#define ORVIK_MIX_4(D, S1, S2, W)                                                                              \
    template void lerp<D, S1, S2, W>(int, int, int, D*, const S1*, const S2*, const W*);                       \
    template void lerpScaled<D, S1, S2, W>(int, int, int, WorkingType<S1, S2, W>, D*, const S1*, const S2*,    \
                                           const W*);                                                          \
    template void mul3<D, S1, S2, W>(int, int, int, D*, const S1*, const S2*, const W*);
#define ORVIK_MIX_3(D, S1, S2) ORVIK_MIX_4(D, S1, S2, u8) ORVIK_MIX_4(D, S1, S2, u16) ORVIK_MIX_4(D, S1, S2, float)
#define ORVIK_MIX_2(D, S1) ORVIK_MIX_3(D, S1, u8) ORVIK_MIX_3(D, S1, u16) ORVIK_MIX_3(D, S1, float)
// lerpConstFloat depends on D alone, so it stands at this level; further down it would be
// instantiated more than once.
#define ORVIK_MIX_1(D)                                                                                         \
    ORVIK_MIX_2(D, u8) ORVIK_MIX_2(D, u16) ORVIK_MIX_2(D, float)                                               \
    template void lerpConstFloat<D>(int, int, int, float, D*, const float*, const float*);

} // namespace Orvik::DataStorage::Simd::Plain
