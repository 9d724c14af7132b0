// The coverage dissolve: every element of a coverage channel becomes 0 or
// full, the share of full elements following coverage times strength. An
// element is full when its value reaches a pseudo-random threshold drawn
// from its position in the tile, the tile number and a seed, so the same
// layer always dissolves to the same pattern.

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace Detail {

std::uint16_t dissolveThreshold(int x, int k, int tile, int seed)
{
    // Two's-complement wrap-around throughout: unsigned arithmetic, then the
    // remainders taken on the signed reading.
    using U = std::uint32_t;
    const U h = (U(tile) + 1u) * U(seed);
    const U a = U(k % 67) + 1u;
    const U x1 = U(x) + 1u;
    const U p = ((3003u * x1 + h) * 386561u + 84035u) * a;
    const U q = (h * 386561u - a * 698050805u - 410971083u) * x1;
    const std::int32_t s = std::int32_t(p) % 13 + std::int32_t(q) % 31;
    return std::uint16_t(U(s) * (p + q));
}

} // namespace Detail

namespace {

template <int A, int B> class DataProcessing_alpha_dissolve final : public BaseDataProcessing {
    using TA = ElementT<A>;
    using TB = ElementT<B>;

public:
    DataProcessing_alpha_dissolve() = default;

    void setSeed(int seed) { seed_ = seed; }

    void setOpacity(float x) override
    {
        opacity_ = x;
        const float c = x > 1.0f ? 1.0f : x < 0.0f ? 0.0f : x; // a NaN passes
        if constexpr (isFloat<TB>)
            scaled_ = c;
        else
            scaled_ = floatToIntHalfUp<TB>(c); // saturates; NaN gives 0
    }

    int getArgType(int i) const override { return i == 0 ? A : i == 1 ? B : 0; }

    bool hasShortcut() const override { return scaled_ == TB(0); }

    int checkConstant2(const void* u1) override
    {
        if (u1) {
            const TB v = *static_cast<const TB*>(u1);
            if (v == TB(0))
                return 1;
            if (v == fullValue<TB>() && scaled_ == fullValue<TB>())
                return 1;
        }
        if (scaled_ == TB(0))
            return kCheckFill;
        return kCheckProcess;
    }

    void process2(void* dst, const void* s1, const ISize& size, int tile) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* s = static_cast<const TB*>(s1);
        // The threshold follows the element's place in its tile, not in the
        // block: a tile computed whole or in pieces gives one pattern.
        const IPoint origin = Detail::blockOrigin();
        for (int r = 0; r < size.height; ++r) {
            const long row = long(r) * kTileSize;
            const int first = 64 * (origin.y + r) + origin.x;
            for (int c = 0; c < size.width; ++c) {
                const std::uint32_t v = value(s[row + c]);
                TA out = TA(0);
                if (v != 0) {
                    const int x = first + c;
                    if (v >= Detail::dissolveThreshold(x, x + 1, tile, seed_))
                        out = fullValue<TA>();
                }
                d[row + c] = out;
            }
        }
    }

private:
    // The element's coverage times strength on the 16-bit scale.
    std::uint32_t value(TB s) const
    {
        if constexpr (std::is_same_v<TB, u8>)
            return (std::uint32_t(s) * scaled_ + 127u) / 255u * 257u;
        else if constexpr (std::is_same_v<TB, u16>)
            return (std::uint32_t(s) * scaled_ + 32767u) / 65535u;
        else
            return floatToIntHalfUp<u16>(s * scaled_); // saturates; NaN gives 0
    }

    int seed_ = 1;
    // Strength on the source's scale. Set by setOpacity; until then full, so
    // an operation run without one dissolves by coverage alone.
    TB scaled_ = fullValue<TB>();
};

} // namespace

ProcessingPtr createProcessing_alpha_dissolve(int dstType, int srcType, int seed)
{
    return Detail::createFrom2<DataProcessing_alpha_dissolve>(dstType, srcType, [seed](auto* op) {
        if (seed != 0)
            op->setSeed(seed);
        return op;
    });
}

} // namespace Orvik::DataStorage
