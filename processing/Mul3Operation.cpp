// Three-plane multiplication: destination = s1 * s2 * s3, each a fraction
// of its type's full scale, computed in the working type of the three
// sources (16-bit pairs sources 1 and 2 first).

#include "processing/OperationFactories.h"
#include "processing/VectorEntries.h"
#include "processing/simd/MixRules.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// A null u means the argument has no single known value, so it is not taken as zero.
template <class T> bool isZeroAt(const void* u)
{
    return u && *static_cast<const T*>(u) == T(0);
}

} // namespace

// W comes from the three sources alone; the destination type matters only in the final conversion.
template <int A, int B, int C, int D> class DataProcessing_mul3 final : public Detail::Operation4<A, B, C, D> {
    using Base = Detail::Operation4<A, B, C, D>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;
    using typename Base::TD;
    using W = WorkingType<TB, TC, TD>;

public:
    // One uniform zero factor settles the product even if the other two vary, and its index is
    // returned because that argument already equals the result. The sources are tested in order,
    // so the first zero wins.
    int checkConstant4(const void* u1, const void* u2, const void* u3) override
    {
        if (isZeroAt<TB>(u1))
            return 1;
        if (isZeroAt<TC>(u2))
            return 2;
        if (isZeroAt<TD>(u3))
            return 3;
        // Without a zero factor, a fill needs all three values to be known.
        return u1 && u2 && u3 ? kCheckFill : kCheckProcess;
    }

    void process4(void* dst, const void* s1, const void* s2, const void* s3, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        const auto* c = static_cast<const TD*>(s3);
        // Widths that pass the gate go to the vector kernel, the rest to the scalar loop below.
        if (Simd::vectorGate(size.width)) {
            Simd::mul3(size, d, a, b, c);
            return;
        }
        Detail::fillBlock(size, d, [&](long i) {
            // Full scale acts as one: 8-bit sources 255, 128 and 255 give 128.
            return convert<TA, W>(
                productOfThree<W>(convert<W, TB>(a[i]), convert<W, TC>(b[i]), convert<W, TD>(c[i])));
        });
    }
};

ProcessingPtr createProcessing_mul3(int dstType, int src1Type, int src2Type, int src3Type)
{
    return Detail::createFrom4<DataProcessing_mul3>(dstType, src1Type, src2Type, src3Type);
}

} // namespace Orvik::DataStorage
