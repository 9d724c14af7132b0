// Alpha union: wherever either source covers, the result covers.
// r = (b * o + a) - (b * o) * a with a, b the normalised sources.

#include "processing/OperationFactories.h"
#include "processing/VectorEntries.h"

#include <algorithm>

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// The float result into a destination element: + 0.5 and truncate, saturated.
template <class D> inline D storeUnit(float r)
{
    if constexpr (isFloat<D>)
        return r;
    else
        return floatToIntHalfUp<D>(r);
}

// The opacity on an integer type's scale: o * max + 0.5 truncated.
template <class T> inline std::uint32_t scaledOpacity(float o)
{
    return floatToIntHalfUp<T>(o);
}

// An integer source scaled by the opacity in its own depth.
template <class T> inline T scaledValue(std::uint32_t k, T v)
{
    // A k of Limits<T>::max gives v back, and a smaller k never gives more than v. For u8, opacity
    // 0.5 becomes k = 128, and v = 100 then gives 50. The unsigned 32-bit type matters: 65535 *
    // 65535 = 4294836225 still leaves room for the rounding term but would overflow a signed int.
    return T((k * std::uint32_t(v) + Limits<T>::half) / Limits<T>::max);
}

} // namespace

// checkConstant3 and process3 work as a pair: the check either names a source to copy or picks a
// formula in tileCase_, and process3 uses that choice once. A process3 call with no check before
// it takes General, the full formula.
template <int A, int B, int C> class DataProcessing_alpha_blend final : public Detail::Operation3<A, B, C> {
    using Base = Detail::Operation3<A, B, C>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;

    enum TileCase : int { General = 0, ScaledSource2 = 1, FullOpacity = 2, OneValue = 3, Source2Only = 4 };

public:
    DataProcessing_alpha_blend() : Base(1.0f) {}

    void setOpacity(float value) override
    {
        this->opacity_ = value;
        // NaN becomes 0 like any value below the range.
        clampedOpacity_ = value >= 1.0f ? 1.0f : value > 0.0f ? value : 0.0f;
    }

    // At 0 and 1 the check has an answer even when neither source is uniform: copy source 1, or
    // drop the opacity factor from the formula.
    bool hasShortcut() const override { return clampedOpacity_ == 0.0f || clampedOpacity_ == 1.0f; }

    // u1 or u2 is null when that source is not known to be uniform. A return of 1 or 2 names the
    // source that already is the result; kCheckFill asks for one element to be computed and
    // spread, kCheckProcess for the whole piece.
    int checkConstant3(const void* u1, const void* u2) override
    {
        const float c = clampedOpacity_;
        if (c == 0.0f)
            return 1;
        if (u1) {
            const TB v1 = *static_cast<const TB*>(u1);
            if (v1 == fullValue<TB>())
                return 1;
            if (v1 == TB(0)) {
                if (u2) {
                    const TC v2 = *static_cast<const TC*>(u2);
                    // Rounding can leave a small value unchanged: u8 value 1 at opacity 0.5 is
                    // scaled with k = 128 and comes back as 1, so source 2 can be copied although
                    // the opacity is below 1.
                    if (sourceTwoScaled(c, v2) == v2)
                        return 2;
                    tileCase_ = OneValue;
                    return kCheckFill;
                }
                tileCase_ = Source2Only;
                return kCheckProcess;
            }
        }
        if (!u2) {
            tileCase_ = c == 1.0f ? FullOpacity : General;
            return kCheckProcess;
        }
        const TC v2 = *static_cast<const TC*>(u2);
        if (v2 == TC(0))
            return 1;
        if (v2 == fullValue<TC>() && c == 1.0f)
            return 2;
        tileCase_ = ScaledSource2;
        return u1 ? kCheckFill : kCheckProcess;
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        const int tileCase = tileCase_;
        // Reset ahead of the empty-size return too, so a choice made for one piece can't reach the
        // next, which may arrive without a check.
        tileCase_ = General;
        if (size.isEmpty())
            return;
        // The opacity is used clamped everywhere; out-of-range values would
        // push results outside the element's range.
        const float o = clampedOpacity_;
        switch (tileCase) {
        case ScaledSource2: {
            if (Simd::dispatch(size, o, d, a, b))
                return;
            float bo;
            // Source 2 is constant here, so b[0] is scaled once for the whole piece. An integer
            // value is rounded in its own depth before it is normalised.
            if constexpr (isFloat<TC>)
                bo = b[0] * o;
            else
                bo = float(scaledValue<TC>(scaledOpacity<TC>(o), b[0])) * Limits<TC>::recip;
            Detail::fillBlock(size, d, [&](long i) {
                const float av = normalise(a[i]);
                return storeUnit<TA>((bo + av) - bo * av);
            });
            return;
        }
        case FullOpacity:
            if (Simd::vectorGate(size.width)) {
                Simd::alphaBlend(size, d, a, b);
                return;
            }
            Detail::fillBlock(size, d, [&](long i) {
                const float av = normalise(a[i]);
                const float bv = normalise(b[i]);
                return storeUnit<TA>((av + bv) - av * bv);
            });
            return;
        // Follows a kCheckFill with both sources uniform and source 1 at 0, so a is not read.
        case OneValue: {
            const TA value = unionOfZero(o, b[0]);
            Detail::fillBlock(size, d, [&](long) { return value; });
            return;
        }
        case Source2Only:
            if (Simd::dispatch(size, o, d, b))
                return;
            Detail::fillBlock(size, d, [&](long i) { return unionOfZero(o, b[i]); });
            return;
        default:
            if (Simd::dispatch(size, o, d, a, b))
                return;
            Detail::fillBlock(size, d, [&](long i) {
                const float av = normalise(a[i]);
                const float bv = normalise(b[i]) * o;
                return storeUnit<TA>((bv + av) - bv * av);
            });
            return;
        }
    }

private:
    // Source 2 scaled by the opacity, in source 2's type.
    static TC sourceTwoScaled(float c, TC v)
    {
        if constexpr (isFloat<TC>)
            return c * v;
        else
            return scaledValue<TC>(scaledOpacity<TC>(c), v);
    }

    // The result where source 1 is 0: source 2 scaled, in the destination's type.
    static TA unionOfZero(float c, TC v)
    {
        // The same scaling step as in sourceTwoScaled, so where the check finds v unchanged, this
        // comes down to the plain conversion of v.
        if constexpr (isFloat<TC>)
            return storeUnit<TA>(c * v);
        else
            return convert<TA, TC>(scaledValue<TC>(scaledOpacity<TC>(c), v));
    }

    float clampedOpacity_ = 1.0f;
    int tileCase_ = General;
};

ProcessingPtr createProcessing_alpha_blend(int dstType, int src1Type, int src2Type)
{
    return Detail::createFrom3<DataProcessing_alpha_blend>(dstType, src1Type, src2Type);
}

} // namespace Orvik::DataStorage
