// The complement (photographic negative) of a channel, converted between
// element types on the way. Integer complements are exact; a float source
// going into an integer destination rounds halves up here and to even in
// the vector kernel, both saturating (NaN gives 0).

#include "processing/OperationFactories.h"
#include "processing/VectorEntries.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

template <int A, int B> class DataProcessing_invert final : public BaseDataProcessing {
    using TA = ElementT<A>;
    using TB = ElementT<B>;

public:
    int getArgType(int i) const override { return i == 0 ? A : i == 1 ? B : 0; }

    void process2(void* dst, const void* s1, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* s = static_cast<const TB*>(s1);
        if (Simd::vectorGate(size.width)) {
            Simd::invert(size, d, s);
            return;
        }
        Detail::fillBlock(size, d, [&](long i) { return complement<TA, TB>(s[i]); });
    }
};

} // namespace

ProcessingPtr createProcessing_invert(int dstType, int srcType)
{
    return Detail::createFrom2<DataProcessing_invert>(dstType, srcType, [](auto* op) { return op; });
}

} // namespace Orvik::DataStorage
