// Multiply and inverted multiply: argument 1 times argument 2 (or its
// complement), computed in the working type of the two sources.

#include "processing/OperationFactories.h"
#include "processing/VectorEntries.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// Null, the mark of an argument without a single known value, gives false here and in isFull, so
// the callers need no null check of their own.
template <class T> bool isZero(const void* u)
{
    return u && *static_cast<const T*>(u) == T(0);
}
template <class T> bool isFull(const void* u)
{
    return u && *static_cast<const T*>(u) == fullValue<T>();
}

} // namespace

// Works in the wider type of the two sources and converts to the destination last, so a narrow
// destination does not cost precision in the product.
template <int A, int B, int C> class DataProcessing_mul final : public Detail::Operation3<A, B, C> {
    using Base = Detail::Operation3<A, B, C>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;
    using W = WorkingType<TB, TC>;

public:
    // A zero factor makes the product zero even when the other argument varies, so the index of
    // the zero argument is returned. A full factor gets no shortcut and goes through the ordinary
    // paths.
    int checkConstant3(const void* u1, const void* u2) override
    {
        if (isZero<TB>(u1))
            return 1;
        if (isZero<TC>(u2))
            return 2;
        return u1 && u2 ? kCheckFill : kCheckProcess;
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        if (Simd::vectorGate(size.width)) {
            Simd::mul(size, d, a, b);
            return;
        }
        Detail::fillBlock(size, d, [&](long i) {
            // Values are fractions of full scale: 8-bit 100 times 200 is 20000 / 255, about 78.
            return convert<TA, W>(product<W>(convert<W, TB>(a[i]), convert<W, TC>(b[i])));
        });
    }
};

// Computes a * (full - b), so argument 2 acts as a mask that removes: 0 keeps argument 1 and full
// clears it.
template <int A, int B, int C> class DataProcessing_invert_mul final : public Detail::Operation3<A, B, C> {
    using Base = Detail::Operation3<A, B, C>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;
    using W = WorkingType<TB, TC>;

public:
    int checkConstant3(const void* u1, const void* u2) override
    {
        if (isZero<TB>(u1))
            return 1;
        // The complement of 0 is full, so the result is argument 1 itself; hence index 1 here,
        // where the plain multiply returns 2.
        if (isZero<TC>(u2))
            return 1;
        // A full argument 2 makes the result 0 everywhere, even if argument 1 varies. Neither
        // index could stand for that, since argument 2 holds full scale and not 0, so a fill is
        // requested.
        if (isFull<TC>(u2))
            return kCheckFill;
        return u1 && u2 ? kCheckFill : kCheckProcess;
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        if (Simd::vectorGate(size.width)) {
            Simd::invertMul(size, d, a, b);
            return;
        }
        // The complement is taken in argument 2's own type, before conversion.
        Detail::fillBlock(size, d, [&](long i) {
            // The cast back to TC undoes the promotion to int in the subtraction, so convert
            // receives a value of argument 2's type. In 8 bits b = 55 becomes 200, and a = 100
            // then gives about 78.
            return convert<TA, W>(product<W>(convert<W, TB>(a[i]), convert<W, TC>(TC(fullValue<TC>() - b[i]))));
        });
    }
};

ProcessingPtr createProcessing_mul(int dstType, int src1Type, int src2Type)
{
    return Detail::createFrom3<DataProcessing_mul>(dstType, src1Type, src2Type);
}

// Argument order matters here, unlike in the plain multiply: the second source is the one
// complemented.
ProcessingPtr createProcessing_invert_mul(int dstType, int src1Type, int src2Type)
{
    return Detail::createFrom3<DataProcessing_invert_mul>(dstType, src1Type, src2Type);
}

} // namespace Orvik::DataStorage
