/*
 * Computes the blended colour of a block by one of six paths, picked by the case that
 * checkConstant5 stored in the operation beforehand. Three paths run the full source over formula
 * through blendElement or its kernels and divide by the result alpha. The other three apply to an
 * opaque backdrop, where the result alpha is 1 and the formula shrinks to an interpolation through
 * mixElement, so they never read the backdrop alpha.
 */
#pragma once
// Private to BlendKernels8/16/Float.cpp: the Normal blend's block function,
// one body for all 81 instances. The scalar loop is the reference; blocks
// whose width passes the vector gate go to the kernels of processing/simd.

#include "processing/BlendOperationImpl.h"
#include "processing/VectorEntries.h"
#include "processing/simd/BlendKernels.h"
#include "processing/simd/MixRules.h"

namespace Orvik::DataStorage {

namespace Simd {

template <class D, class B, class C, class L>
inline void blendOver(const ISize& s, float o, D* r, const B* b, const B* ab, const C* c, const L* la)
{
    blendOverKernel(s.width, s.height, kVectorStep, o, r, b, ab, c, la);
}

// Here as is the finished layer alpha with the opacity already in it, while blendOver receives the
// bare opacity and combines it with la.
template <class D, class B, class C, class L>
inline void blendOverUniform(const ISize& s, float as, D* r, const B* b, const B* ab, const C* c, const L* la)
{
    blendOverUniformKernel(s.width, s.height, kVectorStep, as, r, b, ab, c, la);
}

template <class D, class B, class C, class L>
inline void blendOverFull(const ISize& s, D* r, const B* b, const B* ab, const C* c, const L* la)
{
    blendOverFullKernel(s.width, s.height, kVectorStep, r, b, ab, c, la);
}

} // namespace Simd

namespace Detail {

// Source over for one element with the effective layer alpha as.
template <class TA, class TB, class TC> inline TA blendElement(float as, TB b, TB ab, TC s)
{
    using namespace Simd::Rules;
    const float abn = normalise(ab);
    const float ar = (as + abn) - as * abn;
    // With alphas in 0..1 this happens only when both are 0; keeping the backdrop colour avoids
    // dividing 0 by 0.
    if (ar == 0.0f)
        return convert<TA, TB>(b);
    // The sum is weighted by alpha, hence the division below. With b 0.2, abn 0.5, s 0.8 and as
    // 0.5, ar is 0.75, v is 0.05 + 0.4 = 0.45 and the result 0.6.
    const float v = (normalise(b) * abn) * (1.0f - as) + normalise(s) * as;
    return convert<TA, float>(v / ar);
}

// b towards s by w, in the working type M.
template <class M, class TA, class TB, class TC> inline TA mixElement(TB b, TC s, M w)
{
    using namespace Simd::Rules;
    // M must be the type w was prepared in: K for a full or uniform weight, W when the opacity
    // scales each alpha.
    return convert<TA, M>(mixByWeight<M>(convert<M, TB>(b), convert<M, TC>(s), w));
}

} // namespace Detail

template <int A, int B, int B2, int C, int D>
void DataProcessing_blend<A, B, B2, C, D>::process5(void* dst, const void* s1, const void* s2, const void* s3,
                                                      const void* s4, const ISize& size, int)
{
    using namespace Simd::Rules;
    auto* r = static_cast<TA*>(dst);
    const auto* b = static_cast<const TB*>(s1);
    const auto* ab = static_cast<const TB*>(s2);
    const auto* s = static_cast<const TC*>(s3);
    const auto* la = static_cast<const TD*>(s4);
    const int tileCase = tileCase_;
    // A stored case serves one block. Without the reset, a block arriving with no new case could
    // treat a varying layer alpha as uniform; the general formula holds for any alpha.
    tileCase_ = kBlendGeneral;
    const float o = clamped_;

    switch (tileCase) {
    case kBlendUniformAlpha: {
        float as;
        if constexpr (isFloat<TD>)
            as = o * la[0];
        else
            as = normalise(product<TD>(floatToIntHalfUp<TD>(o), la[0]));
        // An integer alpha is multiplied by the opacity in its own type, so as lands on a level of
        // TD, whereas the general case multiplies floats.
        if (Simd::vectorGate(size.width))
            Simd::blendOverUniform(size, as, r, b, ab, s, la);
        else
            Detail::fillBlock(size, r, [&](long i) { return Detail::blendElement<TA>(as, b[i], ab[i], s[i]); });
        break;
    }
    case kBlendFullOpacity:
        if (Simd::vectorGate(size.width))
            Simd::blendOverFull(size, r, b, ab, s, la);
        else
            Detail::fillBlock(size, r,
                              [&](long i) { return Detail::blendElement<TA>(normalise(la[i]), b[i], ab[i], s[i]); });
        break;
    case kBlendOpaqueFull:
        if (Simd::vectorGate(size.width))
            Simd::lerp(size, r, b, s, la);
        else
            Detail::fillBlock(size, r,
                              [&](long i) { return Detail::mixElement<K, TA>(b[i], s[i], convert<K, TD>(la[i])); });
        break;
    case kBlendOpaqueUniform: {
        // The first alpha stands for the block, since the check stores this case only for a
        // uniform layer alpha tile.
        const W w = product<W>(opacityW_, convert<W, TD>(la[0]));
        bool done;
        // dispatch reports whether it handled the block; if not, the scalar loop below does. It is
        // used only when the weight needs no conversion, that is when K and W are the same integer
        // type.
        if constexpr (std::is_same_v<K, W> && !isFloat<W>) {
            done = Simd::dispatch<TA, TB, TC>(size, w, r, b, s);
        } else {
            done = Simd::vectorGate(size.width);
            if (done) {
                if constexpr (isFloat<K>)
                    Simd::lerpConstFloat(size, convert<K, W>(w), r, b, s);
                else
                    Simd::lerpConst(size, convert<K, W>(w), r, b, s);
            }
        }
        if (!done) {
            const K wk = convert<K, W>(w);
            Detail::fillBlock(size, r, [&](long i) { return Detail::mixElement<K, TA>(b[i], s[i], wk); });
        }
        break;
    }
    // The weight differs per element and includes the layer alpha's type, so the mix runs in W
    // instead of K.
    case kBlendOpaque: {
        const W q = opacityW_;
        if (Simd::vectorGate(size.width))
            Simd::lerpScaled(size, q, r, b, s, la);
        else
            Detail::fillBlock(size, r, [&](long i) {
                return Detail::mixElement<W, TA>(b[i], s[i], product<W>(q, convert<W, TD>(la[i])));
            });
        break;
    }
    default:
        if (Simd::vectorGate(size.width))
            Simd::blendOver(size, o, r, b, ab, s, la);
        else
            Detail::fillBlock(size, r, [&](long i) {
                return Detail::blendElement<TA>(normalise(la[i]) * o, b[i], ab[i], s[i]);
            });
        break;
    }
}

} // namespace Orvik::DataStorage
