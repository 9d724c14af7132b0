/*
 * Multiplies a mask tile by the share that the brush coverage leaves of it. createBrushInvertMul
 * picks the instance for the mask's element type; checkConstant3 answers for constant arguments,
 * and process3 computes the elements one by one. The strength enters both, so the shortcuts must
 * agree with the formula in process3.
 */
#include "tools/brush/InvertMulOperation.h"

#include "storage/ElementTypes.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace Orvik {

using namespace DataStorage;

namespace {

// Left undefined for other type codes, so an instance for an unsupported mask type does not
// compile.
template <int T> struct MaskElement;
template <> struct MaskElement<kTypeUInt8> {
    using type = std::uint8_t;
};
template <> struct MaskElement<kTypeUInt16> {
    using type = std::uint16_t;
};
template <> struct MaskElement<kTypeFloat> {
    using type = float;
};

} // namespace

template <int T, int C> class DataProcessing_invert_mul final : public BaseDataProcessing {
    static_assert(C == kTypeUInt16, "the coverage is 16-bit");
    using M = typename MaskElement<T>::type;

public:
    explicit DataProcessing_invert_mul(std::uint8_t strength) : strength(strength) {}

    // Stored only: the brush sets the strength itself.
    void setOpacity(float value) override { opacity_ = value; }

    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
        case 1: return T;
        case 2: return C;
        default: return 0;
        }
    }

    bool hasShortcut() const override { return false; }

    int checkConstant3(const void* mask, const void* coverage) override
    {
        if (mask && coverage)
            return kCheckFill;
        if (mask) {
            M m;
            std::memcpy(&m, mask, sizeof m);
            // A zero mask stays zero under any coverage, so the result equals argument 1, the
            // mask.
            return m == M(0) ? 1 : kCheckProcess;
        }
        if (coverage) {
            std::uint16_t c;
            std::memcpy(&c, coverage, sizeof c);
            if (c == 0)
                return 1;
            // Only full strength brings k to 0 here: at strength 254 it is still 65535 - 65278 =
            // 257, and the elements must be computed.
            if (c == 65535 && strength == 255)
                return kCheckFill;
        }
        return kCheckProcess;
    }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        auto* d = static_cast<M*>(dst);
        const auto* m = static_cast<const M*>(s1);
        const auto* c = static_cast<const std::uint16_t*>(s2);
        // Locals, so the stores (which may alias anything) do not reload them.
        const std::uint32_t s = strength;
        const int width = size.width, height = size.height;
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x) {
                // Rows lie 64 elements apart, however narrow the processed part is.
                const long i = long(r) * 64 + x;
                // Coverage 32768 at strength 128 gives 65535 - 16448 = 49087; an 8-bit mask value
                // of 200 then becomes 149, as the integer division truncates.
                const std::uint32_t k = 65535u - std::uint32_t(c[i]) * s / 255u;
                if constexpr (std::is_floating_point<M>::value)
                    d[i] = M(float(k) * m[i] / 65535.0f);
                else // both factors fit 16 bits, so does the quotient: 32 bits vectorise
                    d[i] = M(k * std::uint32_t(m[i]) / 65535u);
            }
    }

    std::uint8_t strength;
};

ProcessingPtr createBrushInvertMul(int maskType, std::uint8_t strength)
{
    switch (maskType) {
    case kTypeUInt8: return ProcessingPtr(new DataProcessing_invert_mul<kTypeUInt8, kTypeUInt16>(strength));
    case kTypeUInt16: return ProcessingPtr(new DataProcessing_invert_mul<kTypeUInt16, kTypeUInt16>(strength));
    case kTypeFloat: return ProcessingPtr(new DataProcessing_invert_mul<kTypeFloat, kTypeUInt16>(strength));
    default: return {};
    }
}

} // namespace Orvik
