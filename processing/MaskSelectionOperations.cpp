// Mask to selection (union, subtraction, intersection of a selection with a
// mask) and the copy of argument 1 where argument 2 is non-zero. Scalar
// loops only.

#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"

#include <cstring>

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// A null u stands for an argument without a single known value and compares unequal.
template <class T> bool uniformlyEquals(const void* u, T v)
{
    return u && *static_cast<const T*>(u) == v;
}

// Rows start 64 elements apart whatever the width, and the index i serves the sources as well as
// the destination. The element is passed by reference so that f may leave it unwritten, which the
// predicate copy relies on.
template <class F, class D> inline void forBlock(const ISize& size, D* d, F f)
{
    for (int r = 0; r < size.height; ++r)
        for (long i = long(r) * 64, e = i + size.width; i < e; ++i)
            f(d[i], i);
}

} // namespace

// With s the selection and m the mask as fractions of full scale, modes 0 and 1 give s + m - s *
// m, mode 2 gives s - s * m and mode 3 gives s * m. checkConstant3 looks for a shortcut from
// uniform arguments, and process3 computes a block element by element.
template <int A, int B, int C> class DataProcessing_ApplyMaskToSelection final : public Detail::Operation3<A, B, C> {
    using Base = Detail::Operation3<A, B, C>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;
    // Union and subtraction work in the widest type of all three arguments,
    // intersection in that of the two sources.
    using WU = WorkingType<TA, TB, TC>;
    using WI = WorkingType<TB, TC>;

public:
    explicit DataProcessing_ApplyMaskToSelection(int mode) : mode_(mode) {}

    // A result of 1 or 2 names the argument that already equals the whole output, so it may be
    // returned even when the other argument varies. Each shortcut has to agree with the formula
    // process3 uses for the same mode.
    int checkConstant3(const void* u1, const void* u2) override
    {
        switch (mode_) {
        case 0:
        case 1:
            // Union with a full argument is full, whatever the other one holds.
            if (uniformlyEquals<TB>(u1, fullValue<TB>()))
                return 1;
            if (uniformlyEquals<TC>(u2, fullValue<TC>()))
                return 2;
            return u1 && u2 ? kCheckFill : kCheckProcess;
        case 2:
            // Only the selection can settle a subtraction early: an empty one stays empty under
            // any mask. A uniform mask over a varying selection still goes through process3.
            if (!u1)
                return kCheckProcess;
            if (uniformlyEquals<TB>(u1, TB(0)))
                return 1;
            return u2 ? kCheckFill : kCheckProcess;
        case 3:
            // Intersection with an empty argument is empty, so the zero argument itself is the
            // answer.
            if (uniformlyEquals<TB>(u1, TB(0)))
                return 1;
            if (uniformlyEquals<TC>(u2, TC(0)))
                return 2;
            return u1 && u2 ? kCheckFill : kCheckProcess;
        default:
            return kCheckProcess;
        }
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        switch (mode_) {
        case 0:
        case 1:
            forBlock(size, d, [&](TA& out, long i) {
                const WU s = convert<WU, TB>(a[i]);
                const WU m = convert<WU, TC>(b[i]);
                // The integer sum is formed in 32 bits because it can pass full scale before the
                // product comes off: in 8 bits 200 + 100 = 300, less the product 78, gives 222.
                if constexpr (isFloat<WU>)
                    out = convert<TA, WU>((s + m) - s * m);
                else
                    out = convert<TA, WU>(WU(std::uint32_t(s) + m - product<WU>(s, m)));
            });
            break;
        case 2:
            forBlock(size, d, [&](TA& out, long i) {
                const WU s = convert<WU, TB>(a[i]);
                const WU m = convert<WU, TC>(b[i]);
                // The part of the selection under the mask is taken off, so a full mask leaves 0
                // and an empty one leaves s.
                if constexpr (isFloat<WU>)
                    out = convert<TA, WU>(s - s * m);
                else
                    out = convert<TA, WU>(WU(s - product<WU>(s, m)));
            });
            break;
        case 3:
            forBlock(size, d, [&](TA& out, long i) {
                // The destination type plays no part in WI, so the product has the sources'
                // precision and is converted once at the end.
                out = convert<TA, WI>(product<WI>(convert<WI, TB>(a[i]), convert<WI, TC>(b[i])));
            });
            break;
        default:
            break; // no such mode: nothing is written
        }
    }

private:
    // Fixed at construction, so checkConstant3 and process3 work by the same mode.
    const int mode_;
};

// Non-zero test of the predicate copy: for floats 0.0 and -0.0 are zero, NaN is not.
struct internalFuncNotZero {
    template <class T> static bool test(T v) { return v != T(0); }
};

// Elements that fail the test keep what the destination held before, so the destination must have
// valid contents on entry. Pred sees argument 2 in its own type, before any conversion, so a tiny
// float still counts as non-zero.
template <class Pred, int A, int B, int C> class DataProcessing_copy_if : public Detail::Operation3<A, B, C> {
    using Base = Detail::Operation3<A, B, C>;
    using typename Base::TA;
    using typename Base::TB;
    using typename Base::TC;

public:
    int checkConstant3(const void*, const void* u2) override
    {
        if (!u2)
            return kCheckProcess;
        // A uniform argument 2 decides for the whole block: either argument 1 is the result or the
        // destination stays as it is.
        return Pred::test(*static_cast<const TC*>(u2)) ? 1 : kCheckKeep;
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* a = static_cast<const TB*>(s1);
        const auto* b = static_cast<const TC*>(s2);
        forBlock(size, d, [&](TA& out, long i) {
            if (!Pred::test(b[i]))
                return;
            if constexpr (std::is_same_v<TA, TB>)
                std::memcpy(&out, &a[i], sizeof(TA)); // the bits, NaN payloads included
            else
                out = convert<TA, TB>(a[i]);
        });
    }
};

// Binds the predicate so that the template has just the three type codes createFrom3 fills in.
template <int A, int B, int C>
class DataProcessing_copy_not_zero final : public DataProcessing_copy_if<internalFuncNotZero, A, B, C> {};

// The mode follows the type codes into createFrom3 and reaches the constructor; it does not affect
// which types are chosen.
ProcessingPtr createProcessing_ApplyMaskToSelection(int mode, int dstType, int src1Type, int src2Type)
{
    return Detail::createFrom3<DataProcessing_ApplyMaskToSelection>(dstType, src1Type, src2Type, mode);
}

ProcessingPtr createProcessing_copy_not_zero(int dstType, int src1Type, int src2Type)
{
    return Detail::createFrom3<DataProcessing_copy_not_zero>(dstType, src1Type, src2Type);
}

} // namespace Orvik::DataStorage
