#pragma once
// Private to the Normal blend's sources: the class template of its 81
// instances. The block function is defined in BlendKernelBody.h and
// instantiated per result type in BlendKernels8/16/Float.cpp.

#include "processing/BlendOperation.h"
#include "processing/OperationTemplates.h"

namespace Orvik::DataStorage {

template <int A, int B, int B2, int C, int D> class DataProcessing_blend final : public BlendProcessing {
    static_assert(B == B2, "the backdrop colour and alpha share one type");

public:
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    using TD = ElementT<D>;
    // The opacity form, also the type of the weights of the opaque cases.
    using W = Simd::Rules::WorkingType<TB, TC, TD>;
    // The interpolation type of the opaque cases at full or uniform weight.
    using K = Simd::Rules::WorkingType<TB, TC>;

    DataProcessing_blend() : opacityW_(Simd::Rules::fullValue<W>()) {}

    void setOpacity(float x) override
    {
        opacity_ = x;
        clamped_ = x > 1.0f ? 1.0f : x >= 0.0f ? x : 0.0f;
        if constexpr (Simd::Rules::isFloat<W>)
            opacityW_ = clamped_;
        else
            opacityW_ = Simd::Rules::floatToIntHalfUp<W>(clamped_);
    }

    int getArgType(int i) const override { return Detail::blendArgType(i, A, B, C, D); }

    bool hasShortcut() const override { return opacityW_ == W(0) || opacityW_ == full<W>(); }

    int checkConstant5(const void* c1, const void* c2, const void* c3, const void* c4) override
    {
        const W q = opacityW_;
        if (q == W(0))
            return 1;
        if (c2) {
            const TB ab = *static_cast<const TB*>(c2);
            if (ab == TB(0))
                return 3;
            if (ab == full<TB>()) {
                if (!c4) {
                    tileCase_ = q == full<W>() ? kBlendOpaqueFull : kBlendOpaque;
                    return kCheckProcess;
                }
                return uniformLayerAlpha(*static_cast<const TD*>(c4), q, kBlendOpaqueUniform, c1 && c3);
            }
        }
        if (c4)
            return uniformLayerAlpha(*static_cast<const TD*>(c4), q, kBlendUniformAlpha, c1 && c2 && c3);
        tileCase_ = q == full<W>() ? kBlendFullOpacity : kBlendGeneral;
        return kCheckProcess;
    }

    void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const ISize& size,
                  int tile) override;

private:
    template <class T> static constexpr T full() { return Simd::Rules::fullValue<T>(); }

    int uniformLayerAlpha(TD la, W q, int tileCase, bool allUniform)
    {
        if (la == TD(0))
            return 1;
        if (la == full<TD>() && q == full<W>())
            return 3;
        tileCase_ = tileCase;
        return allUniform ? kCheckFill : kCheckProcess;
    }

    W opacityW_;
};

} // namespace Orvik::DataStorage
