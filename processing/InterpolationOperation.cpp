// Two-way interpolation: destination = (1 - t) * a + t * b, with a and b
// arguments 1 and 2 and t the weight (argument 3) scaled by the opacity.
//
// P is the working type of a and b, M that of a, b and the weight. The
// constant check classifies each piece: general (scaled weight, mixed in
// M), full opacity (weight taken as is, mixed in P) or uniform weight (one
// scaled weight per piece, mixed in P).

#include "processing/OperationFactories.h"
#include "processing/VectorEntries.h"
#include "processing/simd/MixRules.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

template <int A, int B, int C, int D> class DataProcessing_ipol3 final : public Detail::Operation4<A, B, C, D> {
    using Base = Detail::Operation4<A, B, C, D>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;
    using typename Base::TD;
    using P = WorkingType<TB, TC>;
    using M = WorkingType<TB, TC, TD>;

    enum TileCase : int { General = 0, FullOpacity = 1, UniformWeight = 2 };

public:
    DataProcessing_ipol3() : Base(1.0f) {}

    void setOpacity(float value) override
    {
        this->opacity_ = value;
        // NaN counts as 0, like any value below the range.
        const float x = value >= 1.0f ? 1.0f : value > 0.0f ? value : 0.0f;
        if constexpr (isFloat<M>)
            stored_ = x;
        else
            stored_ = floatToIntHalfUp<M>(x);
    }

    bool hasShortcut() const override { return stored_ == M(0) || stored_ == fullValue<M>(); }

    int checkConstant4(const void* ua, const void* ub, const void* uw) override
    {
        const M o = stored_;
        if (o == M(0))
            return 1;
        if (uw) {
            const TD w0 = *static_cast<const TD*>(uw);
            if (w0 == TD(0))
                return 1;
            if (w0 == fullValue<TD>() && o == fullValue<M>())
                return 2;
            tileCase_ = UniformWeight;
            return ua && ub ? kCheckFill : kCheckProcess;
        }
        tileCase_ = o == fullValue<M>() ? FullOpacity : General;
        return kCheckProcess;
    }

    void process4(void* dst, const void* s1, const void* s2, const void* s3, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        const auto* w = static_cast<const TD*>(s3);
        const int tileCase = tileCase_;
        tileCase_ = General;
        if (size.isEmpty())
            return;
        switch (tileCase) {
        case FullOpacity:
            if (Simd::vectorGate(size.width)) {
                Simd::lerp(size, d, a, b, w);
                return;
            }
            Detail::fillBlock(size, d, [&](long i) {
                return convert<TA, P>(mixByWeight<P>(convert<P, TB>(a[i]), convert<P, TC>(b[i]), convert<P, TD>(w[i])));
            });
            return;
        case UniformWeight: {
            const M k = scaleWeight<M>(stored_, convert<M, TD>(w[0]));
            const P kp = convert<P, M>(k);
            if (uniformWeightKernel(size, k, kp, d, a, b))
                return;
            Detail::fillBlock(size, d, [&](long i) {
                return convert<TA, P>(mixByWeight<P>(convert<P, TB>(a[i]), convert<P, TC>(b[i]), kp));
            });
            return;
        }
        default:
            if (Simd::vectorGate(size.width)) {
                Simd::lerpScaled(size, stored_, d, a, b, w);
                return;
            }
            Detail::fillBlock(size, d, [&](long i) {
                const M t = scaleWeight<M>(stored_, convert<M, TD>(w[i]));
                return convert<TA, M>(mixByWeight<M>(convert<M, TB>(a[i]), convert<M, TC>(b[i]), t));
            });
            return;
        }
    }

private:
    // The vector path of the uniform-weight case; false when the scalar loop runs.
    static bool uniformWeightKernel(const ISize& size, M k, P kp, TA* d, const TB* a, const TC* b)
    {
        if constexpr (std::is_same_v<M, P> && !isFloat<P>) {
            (void)kp;
            return Simd::dispatch<TA, TB, TC>(size, k, d, a, b);
        } else {
            (void)k;
            if (!Simd::vectorGate(size.width))
                return false;
            if constexpr (isFloat<P>)
                Simd::lerpConstFloat(size, kp, d, a, b);
            else
                Simd::lerpConst(size, kp, d, a, b);
            return true;
        }
    }

    M stored_ = fullValue<M>();
    int tileCase_ = General;
};

ProcessingPtr createProcessing_ipol3(int dstType, int src1Type, int src2Type, int weightType)
{
    return Detail::createFrom4<DataProcessing_ipol3>(dstType, src1Type, src2Type, weightType);
}

} // namespace Orvik::DataStorage
