// Source-over through a precomputed blend value: the compositing stage of
// the component (non-separable) blend modes. The blend values of every
// colour channel come from a float plane the mode filled beforehand.

#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"

#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

// Rules::convert's float to integer (v * max + 0.5 truncated, saturated,
// NaN gives 0) written as selects, so the loop vectorises; same values.
template <class T> inline T store(float v)
{
    if constexpr (isFloat<T>) {
        return v;
    } else {
        constexpr float kMax = float(Limits<T>::max);
        const float x = v * kMax + 0.5f;
        const float low = 0.0f < x ? x : 0.0f;
        return T(std::int32_t(low < kMax ? low : kMax));
    }
}

} // namespace

// Arguments: result colour (R), backdrop colour (B), backdrop alpha (B),
// layer colour (S), layer alpha (SA), blend value (float).
template <int R, int B, int S, int SA> class DataProcessingHSL final : public BaseDataProcessing {
    using TR = ElementT<R>;
    using TB = ElementT<B>;
    using TS = ElementT<S>;
    using TSA = ElementT<SA>;

public:
    int getArgType(int i) const override
    {
        switch (i) {
        case 0:
            return R;
        case 1:
        case 2:
            return B;
        case 3:
            return S;
        case 4:
            return SA;
        case 5:
            return kTypeFloat;
        default:
            return 0;
        }
    }

    void process6(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const ISize& size, int) override
    {
        auto* d = static_cast<TR*>(dst);
        const auto* bc = static_cast<const TB*>(s1);
        const auto* ba = static_cast<const TB*>(s2);
        const auto* lc = static_cast<const TS*>(s3);
        const auto* la = static_cast<const TSA*>(s4);
        const auto* bv = static_cast<const float*>(s5);
        const float o = opacity_;
        // Written without branches in the element body so the loop runs
        // several elements per instruction with the same results.
        for (int r = 0; r < size.height; ++r) {
            const long row = long(r) * kTileSize;
            for (long i = row, e = row + size.width; i < e; ++i) {
                const float as = normalise(la[i]) * o;
                const float ab = normalise(ba[i]);
                const float ar = (as + ab) - as * ab;
                const float s = normalise(lc[i]);
                const float b = normalise(bc[i]);
                const float v = ((s * as * (1.0f - ab) + b * ab * (1.0f - as)) + bv[i] * as * ab) / ar;
                d[i] = ar == 0.0f ? convert<TR, TB>(bc[i]) : store<TR>(v);
            }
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
