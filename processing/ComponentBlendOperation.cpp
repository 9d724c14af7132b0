// Source-over through a precomputed blend value: the compositing stage of
// the component (non-separable) blend modes. The blend values of every
// colour channel come from a float plane the mode filled beforehand.

#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"
#include "processing/simd/SeparableRules.h"
#include "storage/StorageLog.h"

#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// One element: the separable source-over with the given blend value v in
// place of a mode's term (used as read: not clamped, not complemented).
// Both outcomes are computed and one selected, so the loops vectorise.
template <bool Complement, bool FullOpacity, class TA, class TB, class TC, class TD>
inline TA componentElement(float o, TB bc, TB ba, TC sc, TD la, float v)
{
    const float as = FullOpacity ? normalise(la) : normalise(la) * o;
    const float ab = normalise(ba);
    const float ar = (as + ab) - as * ab;
    const float b = colourValue<Complement>(bc), s = colourValue<Complement>(sc);
    const float co = singleCover(s * as, b * ab, ab, as) + (v * ab) * as;
    const TA blended = complementedOut<Complement>(encode<TA, false>(co, ar));
    return ar == 0.0f ? passThrough<TA, false, Complement>(bc) : blended;
}

template <bool Complement, bool FullOpacity, class TA, class TB, class TC, class TD>
void componentLoop(const ISize& size, float o, TA* r, const TB* b, const TB* ab, const TC* s, const TD* la,
                   const float* v)
{
    forEachInGroups(size.width, size.height, r, [&](long i) {
        return componentElement<Complement, FullOpacity, TA>(o, b[i], ab[i], s[i], la[i], v[i]);
    });
}

} // namespace

// Arguments: result colour (A), backdrop colour and alpha (B), layer colour
// (C), layer alpha (D), blend value (float). Scalar only.
template <int A, int B, int C, int D> class DataProcessingHSL final : public CombinerOperation {
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    using TD = ElementT<D>;

public:
    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
            return A;
        case 1:
        case 2:
            return B;
        case 3:
            return C;
        case 4:
            return D;
        case 5:
            return kTypeFloat;
        default:
            return 0;
        }
    }

    // The backdrop where nothing is laid on it (opacity 0, or a uniformly
    // transparent layer: every element keeps its own backdrop colour, also
    // when the backdrop is transparent too); one element fills a block of
    // five uniform inputs.
    int checkConstant6(const void* c1, const void* c2, const void* c3, const void* c4, const void* c5) override
    {
        if (clampedOpacity() == 0.0f)
            return 1;
        if (c4 && *static_cast<const TD*>(c4) == TD(0))
            return 1;
        return c1 && c2 && c3 && c4 && c5 ? kCheckFill : kCheckProcess;
    }

    void process6(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const ISize& size, int) override
    {
        auto* r = static_cast<TA*>(dst);
        const auto* b = static_cast<const TB*>(s1);
        const auto* ab = static_cast<const TB*>(s2);
        const auto* s = static_cast<const TC*>(s3);
        const auto* la = static_cast<const TD*>(s4);
        const auto* v = static_cast<const float*>(s5);
        const float o = clampedOpacity();
        if (isComplemented()) {
            if (o == 1.0f)
                componentLoop<true, true>(size, o, r, b, ab, s, la, v);
            else
                componentLoop<true, false>(size, o, r, b, ab, s, la, v);
        } else {
            if (o == 1.0f)
                componentLoop<false, true>(size, o, r, b, ab, s, la, v);
            else
                componentLoop<false, false>(size, o, r, b, ab, s, la, v);
        }
    }
};

namespace {

[[noreturn]] void refuse(const char* text)
{
    qCCritical(lcDataStorage, "%s", text);
    std::string message(text);
    message.pop_back(); // the line feed
    throw std::logic_error(message);
}

} // namespace

ProcessingPtr createProcessing_HSL(int resultType, int backdropType, int backdropAlphaType, int layerType,
                                   int layerAlphaType, int blendValueType)
{
    // Callers guarantee both; a breach is a programming error, not a state
    // to end the process over.
    if (backdropAlphaType != backdropType)
        refuse("Assert a1 channelType same as x1 channelType\n");
    if (blendValueType != kTypeFloat)
        refuse("Assert x3 channelType same as x1 channelType\n");
    return Detail::createFrom4<DataProcessingHSL>(resultType, backdropType, layerType, layerAlphaType);
}

} // namespace Orvik::DataStorage
