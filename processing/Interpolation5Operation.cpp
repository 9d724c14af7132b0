// Three-way interpolation: two colours, each with its own alpha, mixed
// premultiplied under a weight scaled by the opacity, and divided by the
// alpha mixed with the same weight. All mixing is on the 16-bit scale; the
// alpha mix works in the working type of the two sides.

#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"
#include "processing/simd/VectorKernels.h"

#include <algorithm>

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

template <class T> inline std::uint32_t to16(T v)
{
    return convert<u16, T>(v);
}

} // namespace

template <int A, int B, int C, int D> class DataProcessing_ipol5 final : public BaseDataProcessing {
    using TA = ElementT<A>;
    using TB = ElementT<B>;
    using TC = ElementT<C>;
    using TD = ElementT<D>;
    using Q = WorkingType<TB, TC>; // the alpha working type
    static constexpr bool kAllBytes = A == -1 && B == -1 && C == -1 && D == -1;

public:
    DataProcessing_ipol5() : BaseDataProcessing(1.0f) {}

    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
            return A;
        case 1:
        case 2:
            return B;
        case 3:
        case 4:
            return C;
        case 5:
            return D;
        default:
            return 0;
        }
    }

    int checkConstant6(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5) override
    {
        if (u5) {
            const TD w = *static_cast<const TD*>(u5);
            if (w == TD(0))
                return 1;
            if (w == fullValue<TD>() && this->opacity_ == 1.0f)
                return 3;
        }
        if (u4 && *static_cast<const TC*>(u4) == TC(0))
            return 1;
        if (u2 && *static_cast<const TB*>(u2) == TB(0))
            return 3;
        if (!u1)
            return kCheckProcess;
        if (u3 && convert<TA, TB>(*static_cast<const TB*>(u1)) == convert<TA, TC>(*static_cast<const TC*>(u3)))
            return 1;
        if (u2 && u3 && u4 && u5)
            return kCheckFill;
        return kCheckProcess;
    }

    void process6(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* c1 = static_cast<const TB*>(s1);
        const auto* a1 = static_cast<const TB*>(s2);
        const auto* c2 = static_cast<const TC*>(s3);
        const auto* a2 = static_cast<const TC*>(s4);
        const auto* w = static_cast<const TD*>(s5);
        const std::uint32_t o = floatToIntHalfUp<u16>(this->opacity_);
        ISize rest = size;
        long from = 0;
        if constexpr (kAllBytes) {
            // The layer effects path runs this mix on whole layers: whole
            // 16-element steps go to the vector kernel, the columns after
            // them to the scalar rule.
            const int whole = size.width & ~15;
            if (whole > 0 && Simd::cpuLevel() >= 1) {
                Simd::interpolation5Kernel(whole, size.height, 16, u16(o), d, c1, a1, c2, a2, w);
                rest.width = size.width - whole;
                from = whole;
            }
        }
        Detail::fillBlock(rest, d + from, [&](long i) {
            const long k = i + from;
            return element(c1[k], a1[k], c2[k], a2[k], w[k], o);
        });
    }

private:
    static TA element(TB c1, TB a1, TC c2, TC a2, TD w, std::uint32_t o)
    {
        if (w == TD(0))
            return convert<TA, TB>(c1);
        const std::uint32_t t = (to16(w) * o + 32767u) / 65535u;
        if (t == 65535u)
            return convert<TA, TC>(c2);
        if (a2 == TC(0))
            return convert<TA, TB>(c1);
        if (a1 == TB(0))
            return convert<TA, TC>(c2);
        const std::uint32_t p1 = to16(product<TB>(c1, a1));
        const std::uint32_t p2 = to16(product<TC>(c2, a2));
        const std::uint32_t n = (p1 * (65535u - t) + p2 * t + 32767u) / 65535u;
        std::uint32_t m;
        if constexpr (std::is_same_v<Q, u8>) {
            const std::uint32_t f = (t + 127u) / 257u;
            const std::uint32_t alpha =
                ((255u - f) * convert<u8, TB>(a1) + f * convert<u8, TC>(a2) + 127u) / 255u;
            m = alpha * 257u;
        } else if constexpr (std::is_same_v<Q, u16>) {
            m = (to16(a1) * (65535u - t) + to16(a2) * t + 32767u) / 65535u;
        } else {
            const float l = float(t) * Limits<u16>::recip;
            const float u = 1.0f - l;
            const float x = u * a1;
            const float y = a2 * l;
            m = to16(x + y);
        }
        std::uint32_t result;
        if (m == 0) {
            // Float alphas too small for the 16-bit scale: the premultiplied
            // mix carries no colour, so mix the colours themselves.
            result = (to16(c1) * (65535u - t) + to16(c2) * t + 32767u) / 65535u;
        } else {
            result = std::min<std::uint32_t>((n * 65535u) / m, 65535u);
        }
        return convert<TA, u16>(u16(result));
    }
};

ProcessingPtr createProcessing_ipol5(int dstType, int side1Type, int side2Type, int weightType)
{
    return Detail::createFrom4<DataProcessing_ipol5>(dstType, side1Type, side2Type, weightType);
}

} // namespace Orvik::DataStorage
