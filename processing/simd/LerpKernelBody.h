/*
 * Blends plane a towards plane b by a weight plane, with lerpScaledKernel first multiplying the
 * weight by one opacity. Both kernels hand planes that are all 8-bit or all 16-bit to an AVX2
 * routine if the step is 16, streaming stores are off and the processor allows it. Otherwise
 * Frame::run walks the block and calls the step of LerpFn or LerpScaledFn, which loads 16 elements
 * of each plane, mixes them and stores the result. The macros at the end let a source file
 * instantiate both kernels for one result type.
 */
#pragma once
// Private to LerpKernels*.cpp: the SSE2 two-way interpolation with a weight
// plane, instantiated by result type in one file each. The working form
// follows the two operands (Rules::WorkingType): 8-bit fixed point in 16-bit
// lanes, 16-bit fixed point in 32-bit lanes, or float; the weight is brought
// to it and the result converted from it.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/LerpKernelsAvx2.h"
#include "processing/simd/WorkingLanes.h"

namespace Orvik::DataStorage::Simd {

namespace LerpDetail {

using Frame::Halves;
using Frame::mixBytes;
using Frame::mixWords;
using Frame::toByteValues;
using Frame::toWordValues;
using Rules::u16;
using Rules::u8;

// Every plane 8-bit: the even/odd byte working form.
template <class... T> constexpr bool kAllBytes = (std::is_same_v<T, u8> && ...);
// Used only to choose the AVX2 routine; the SSE2 steps handle this case in their general 16-bit
// branch.
template <class... T> constexpr bool kAllWords = (std::is_same_v<T, u16> && ...);

// P depends on the two operands and not on W or D. With P 8-bit, a 16-bit or float weight is
// therefore reduced to byte values before the mix, and a wider D receives a result computed at
// 8-bit precision.
template <class D, class S1, class S2, class W> struct LerpFn {
    using P = Rules::WorkingType<S1, S2>;

    template <bool Stream> void step(D* d, const S1* a, const S2* b, const W* w) const
    {
        // Needs D to be 8-bit too, because the even and odd lanes are out of element order and
        // fromEvenOdd has to put them back together as bytes.
        if constexpr (kAllBytes<D, S1, S2, W>) {
            const Halves x = Frame::evenOddBytes(a), y = Frame::evenOddBytes(b), t = Frame::evenOddBytes(w);
            Frame::store<Stream>(d, Frame::fromEvenOdd({mixBytes(x.lo, y.lo, t.lo), mixBytes(x.hi, y.hi, t.hi)}));
        } else if constexpr (std::is_same_v<P, u8>) {
            const Halves x = toByteValues(a), y = toByteValues(b), t = toByteValues(w);
            const Halves m{mixBytes(x.lo, y.lo, t.lo), mixBytes(x.hi, y.hi, t.hi)};
            Frame::store<Stream>(d, Frame::fromWorking<D, P>(m));
        } else if constexpr (std::is_same_v<P, u16>) {
            const Halves x = toWordValues(a), y = toWordValues(b), t = toWordValues(w);
            const Halves m{mixWords(x.lo, y.lo, t.lo), mixWords(x.hi, y.hi, t.hi)};
            Frame::store<Stream>(d, Frame::fromWorking<D, P>(m));
        } else {
            const __m128 one = _mm_set1_ps(1.0f);
            const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b), t = Frame::loadUnit(w);
            Frame::Quad m;
            #pragma GCC unroll 4
            // Keep the two separate products: x + t * (y - x) rounds differently and would break
            // equality with the portable form. For x = 0.2, y = 0.6, t = 0.25 the sum is 0.15 +
            // 0.15 = 0.3. A float weight is not limited, so t = 1.5 extrapolates; integer results
            // are then clamped by narrow, while float results are stored as they come.
            for (int g = 0; g < 4; ++g)
                m.g[g] = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, t.g[g]), x.g[g]), _mm_mul_ps(t.g[g], y.g[g]));
            Frame::store<Stream>(d, Frame::narrow<D>(m));
        }
    }
};


// The weight scaled by the stored opacity o first, in the working type M of
// all three planes (Rules::scaleWeight), then the mix in M.
template <class D, class S1, class S2, class W> struct LerpScaledFn {
    using M = Rules::WorkingType<S1, S2, W>;
    // One opacity repeated in all lanes, as floats or 16-bit integers to suit M. lerpScaledKernel
    // fills it once per call, so the steps only read it.
    std::conditional_t<Rules::isFloat<M>, __m128, __m128i> o;

    template <bool Stream> void step(D* d, const S1* a, const S2* b, const W* w) const
    {
        if constexpr (Rules::isFloat<M>) {
            const __m128 one = _mm_set1_ps(1.0f);
            const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b), t = Frame::loadUnit(w);
            Frame::Quad m;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g) {
                // The effective weight: o = 0.5 and t = 0.5 give k = 0.25, so x = 0 and y = 1 mix
                // to 0.25. With o = 0 and finite inputs the result is x.
                const __m128 k = _mm_mul_ps(o, t.g[g]);
                m.g[g] = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, k), x.g[g]), _mm_mul_ps(k, y.g[g]));
            }
            Frame::store<Stream>(d, Frame::narrow<D>(m));
        } else if constexpr (kAllBytes<D, S1, S2, W>) {
            const Halves x = Frame::evenOddBytes(a), y = Frame::evenOddBytes(b);
            // The same register serves both halves, since a constant in every lane is unaffected
            // by the even/odd order.
            const Halves k = Frame::productOf<M>({o, o}, Frame::evenOddBytes(w));
            Frame::store<Stream>(d, Frame::fromEvenOdd({mixBytes(x.lo, y.lo, k.lo), mixBytes(x.hi, y.hi, k.hi)}));
        } else {
            // Unlike in LerpFn, the weight's type takes part in choosing M, and both operands are
            // brought to M along with it. The same planes can thus be mixed at another precision
            // here than in lerpKernel.
            const Halves x = Frame::toWorking<M>(a), y = Frame::toWorking<M>(b), w0 = Frame::toWorking<M>(w);
            const Halves k = Frame::productOf<M>({o, o}, w0);
            Halves m;
            if constexpr (std::is_same_v<M, u8>)
                m = {mixBytes(x.lo, y.lo, k.lo), mixBytes(x.hi, y.hi, k.hi)};
            else
                m = {mixWords(x.lo, y.lo, k.lo), mixWords(x.hi, y.hi, k.hi)};
            Frame::store<Stream>(d, Frame::fromWorking<D, M>(m));
        }
    }
};

} // namespace LerpDetail

// The AVX2 routines take no step argument, so only calls with step 16 may go to them. The type
// test is made at compile time, which keeps their calls out of instantiations with mixed types.
template <class D, class S1, class S2, class W>
void lerpKernel(int width, int height, int step, D* dst, const S1* a, const S2* b, const W* w)
{
    // Streaming stores stay with the SSE2 form (its 16-byte alignment test).
    if constexpr (LerpDetail::kAllBytes<D, S1, S2, W>)
        if (step == 16 && !streamingStores() && avx2Available())
            return lerpU8Avx2(width, height, dst, a, b, w);
    if constexpr (LerpDetail::kAllWords<D, S1, S2, W>)
        if (step == 16 && !streamingStores() && avx2Available())
            return lerpU16Avx2(width, height, dst, a, b, w);
    Frame::run(width, height, step, LerpDetail::LerpFn<D, S1, S2, W>{}, dst, a, b, w);
}

// The opacity must already be on the scale of the working type of all three planes; it is passed
// on without conversion, to the AVX2 routines as a plain value and to the SSE2 steps as a filled
// register.
template <class D, class S1, class S2, class W>
void lerpScaledKernel(int width, int height, int step, Rules::WorkingType<S1, S2, W> o, D* dst, const S1* a,
                      const S2* b, const W* w)
{
    using Fn = LerpDetail::LerpScaledFn<D, S1, S2, W>;
    if constexpr (LerpDetail::kAllBytes<D, S1, S2, W>)
        if (step == 16 && !streamingStores() && avx2Available())
            return lerpScaledU8Avx2(width, height, o, dst, a, b, w);
    if constexpr (LerpDetail::kAllWords<D, S1, S2, W>)
        if (step == 16 && !streamingStores() && avx2Available())
            return lerpScaledU16Avx2(width, height, o, dst, a, b, w);
    // Integer opacities are broadcast as 16-bit patterns: 65535 becomes -1 as a short, which is
    // the same 0xFFFF in each lane.
    if constexpr (Rules::isFloat<typename Fn::M>)
        Frame::run(width, height, step, Fn{_mm_set1_ps(o)}, dst, a, b, w);
    else
        Frame::run(width, height, step, Fn{_mm_set1_epi16(short(o))}, dst, a, b, w);
}

// Explicitly instantiates both kernels for one choice of types. The names are unqualified, so
// expand it inside namespace Orvik::DataStorage::Simd.
#define ORVIK_LERP_4(D, S1, S2, W)                                                                             \
    template void lerpKernel<D, S1, S2, W>(int, int, int, D*, const S1*, const S2*, const W*);                 \
    template void lerpScaledKernel<D, S1, S2, W>(int, int, int, Rules::WorkingType<S1, S2, W>, D*, const S1*, \
                                                 const S2*, const W*);
#define ORVIK_LERP_3(D, S1, S2)                                                                                \
    ORVIK_LERP_4(D, S1, S2, Rules::u8) ORVIK_LERP_4(D, S1, S2, Rules::u16) ORVIK_LERP_4(D, S1, S2, float)
#define ORVIK_LERP_2(D, S1) ORVIK_LERP_3(D, S1, Rules::u8) ORVIK_LERP_3(D, S1, Rules::u16) ORVIK_LERP_3(D, S1, float)
// Covers 3 * 3 * 3 = 27 type combinations for result type D, so 54 instantiations. Expand it for a
// given D in one source file only, as a program may hold just one explicit instantiation
// definition of each.
#define ORVIK_LERP_1(D) ORVIK_LERP_2(D, Rules::u8) ORVIK_LERP_2(D, Rules::u16) ORVIK_LERP_2(D, float)

} // namespace Orvik::DataStorage::Simd
