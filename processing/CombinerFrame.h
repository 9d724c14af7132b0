#pragma once
// Private to the separable blend families' sources: the class template every
// five-plane family derives from, the family templates and their factories.
// The block function is in CombinerFrameBody.h, instantiated per family and
// result type.

#include "processing/CombinerOperations.h"
#include "processing/OperationTemplates.h"
#include "processing/simd/SeparableRules.h"

namespace Orvik::DataStorage {

namespace Simd {
// The vector tags: which vector form a family's gated blocks go to
// (VectorEntries.h). VoidFn: none, every block takes the scalar loops.
struct ColorBurnFn;
struct ColorDodgeFn;
struct DarkenFn;
struct DifferenceFn;
struct DivideFn;
struct ExclusionFn;
struct HardLightFn;
struct LightenFn;
struct MultiplyFn;
struct OverlayFn;
struct PlusFn;
struct ScreenFn;
struct SoftLightFn;
struct SubtractFn;
struct VoidFn;
} // namespace Simd

// The blend tags: the term each family composes with.
struct internalFuncColorBurn {
    using Term = Simd::Rules::ColorBurnTerm;
};
struct internalFuncColorDodge {
    using Term = Simd::Rules::ColorDodgeTerm;
};
struct internalFuncDarken {
    using Term = Simd::Rules::DarkenTerm;
};
struct internalFuncHardLight {
    using Term = Simd::Rules::HardLightTerm;
};
struct internalFuncHardMix {
    using Term = Simd::Rules::HardMixTerm;
};
struct internalFuncLighten {
    using Term = Simd::Rules::LightenTerm;
};
struct internalFuncDifference {
    using Term = Simd::Rules::DifferenceTerm;
};
struct internalFuncDivide {
    using Term = Simd::Rules::DivideTerm;
};
struct internalFuncExclusion {
    using Term = Simd::Rules::ExclusionTerm;
};
struct internalFuncLinearBurn {
    using Term = Simd::Rules::LinearBurnTerm;
};
struct internalFuncLinearLight {
    using Term = Simd::Rules::LinearLightTerm;
};
struct internalFuncMultiply {
    using Term = Simd::Rules::MultiplyTerm;
};
struct internalFuncOverlay {
    using Term = Simd::Rules::OverlayTerm;
};
struct internalFuncPinLight {
    using Term = Simd::Rules::PinLightTerm;
};
struct internalFuncPlus {
    using Term = Simd::Rules::PlusTerm;
};
struct internalFuncPlusAb {
    using Term = Simd::Rules::PlusAbTerm;
};
struct internalFuncScreen {
    using Term = Simd::Rules::ScreenTerm;
};
struct internalFuncSoftLight {
    using Term = Simd::Rules::SoftLightTerm;
};
struct internalFuncSubtract {
    using Term = Simd::Rules::SubtractTerm;
};
struct internalFuncVividLight {
    using Term = Simd::Rules::VividLightTerm;
};

// Arguments: result colour (A), backdrop colour and alpha (B), layer colour
// (C), layer alpha (D). Blocks whose width passes the vector gate go to V;
// the rest run one of four scalar loops (complement flag, opacity exactly 1).
template <class F, class V, int A, int B, int B2, int C, int D>
class DataProcessing_combiner_fn : public CombinerOperation {
    static_assert(B == B2, "the backdrop colour and alpha share one type");

public:
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    using TD = ElementT<D>;

    int getArgType(int i) const override { return Detail::blendArgType(i, A, B, C, D); }

    // The backdrop where nothing is laid on it (opacity 0 or a transparent
    // layer tile); one element fills a block of four uniform inputs.
    int checkConstant5(const void* c1, const void* c2, const void* c3, const void* c4) override
    {
        if (clampedOpacity() == 0.0f)
            return 1;
        if (c4 && *static_cast<const TD*>(c4) == TD(0))
            return 1;
        return c1 && c2 && c3 && c4 ? kCheckFill : kCheckProcess;
    }

    void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const ISize& size,
                  int tile) override;
};

template <int A, int B, int B2, int C, int D>
class DataProcessing_color_burn final
    : public DataProcessing_combiner_fn<internalFuncColorBurn, Simd::ColorBurnFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_color_dodge final
    : public DataProcessing_combiner_fn<internalFuncColorDodge, Simd::ColorDodgeFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_darken final
    : public DataProcessing_combiner_fn<internalFuncDarken, Simd::DarkenFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_hard_light final
    : public DataProcessing_combiner_fn<internalFuncHardLight, Simd::HardLightFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_hard_mix final
    : public DataProcessing_combiner_fn<internalFuncHardMix, Simd::VoidFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_lighten final
    : public DataProcessing_combiner_fn<internalFuncLighten, Simd::LightenFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_difference final
    : public DataProcessing_combiner_fn<internalFuncDifference, Simd::DifferenceFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_divide final
    : public DataProcessing_combiner_fn<internalFuncDivide, Simd::DivideFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_exclusion final
    : public DataProcessing_combiner_fn<internalFuncExclusion, Simd::ExclusionFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_linear_burn final
    : public DataProcessing_combiner_fn<internalFuncLinearBurn, Simd::VoidFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_linear_light final
    : public DataProcessing_combiner_fn<internalFuncLinearLight, Simd::VoidFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_multiply final
    : public DataProcessing_combiner_fn<internalFuncMultiply, Simd::MultiplyFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_overlay final
    : public DataProcessing_combiner_fn<internalFuncOverlay, Simd::OverlayFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_pin_light final
    : public DataProcessing_combiner_fn<internalFuncPinLight, Simd::VoidFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_plus final
    : public DataProcessing_combiner_fn<internalFuncPlus, Simd::PlusFn, A, B, B2, C, D> {};
// The Lab a and b channels stay on the scalar loops at every width.
template <int A, int B, int B2, int C, int D>
class DataProcessing_plus_ab final
    : public DataProcessing_combiner_fn<internalFuncPlusAb, Simd::VoidFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_screen final
    : public DataProcessing_combiner_fn<internalFuncScreen, Simd::ScreenFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_soft_light final
    : public DataProcessing_combiner_fn<internalFuncSoftLight, Simd::SoftLightFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_subtract final
    : public DataProcessing_combiner_fn<internalFuncSubtract, Simd::SubtractFn, A, B, B2, C, D> {};
template <int A, int B, int B2, int C, int D>
class DataProcessing_vivid_light final
    : public DataProcessing_combiner_fn<internalFuncVividLight, Simd::VoidFn, A, B, B2, C, D> {};

namespace Detail {

// The factory of the family tagged F: codes result, backdrop, layer colour,
// layer alpha; an empty pointer (and one critical record) for a code other
// than -1, -2, -3.
template <class F> ProcessingPtr createProcessing(int a, int b, int c, int d);

// The entries' check: the backdrop colour and alpha must share one type.
void requireOneBackdropType(int colour, int alpha, const char* mode);

} // namespace Detail
} // namespace Orvik::DataStorage
