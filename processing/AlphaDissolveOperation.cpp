// The coverage dissolve. The pattern itself comes with the blend modes;
// until then the operation passes the coverage through, so a dissolved
// layer shows as Normal.

#include "processing/OperationFactories.h"
#include "processing/OperationTemplates.h"

namespace Orvik::DataStorage {

using namespace Simd::Rules;

namespace {

constexpr unsigned kDefaultDissolveSeed = 0x9E3779B9u;

template <int A, int B> class DataProcessing_alpha_dissolve final : public BaseDataProcessing {
    using TA = ElementT<A>;
    using TB = ElementT<B>;

public:
    explicit DataProcessing_alpha_dissolve(unsigned seed)
        : BaseDataProcessing(1.0f), seed_(seed ? seed : kDefaultDissolveSeed)
    {
    }

    int getArgType(int i) const override { return i == 0 ? A : i == 1 ? B : 0; }

    int checkConstant2(const void* u1) override { return u1 && A == B ? 1 : u1 ? kCheckFill : kCheckProcess; }

    void process2(void* dst, const void* s1, const ISize& size, int) override
    {
        auto* d = static_cast<TA*>(dst);
        const auto* s = static_cast<const TB*>(s1);
        Detail::fillBlock(size, d, [&](long i) { return convert<TA, TB>(s[i]); });
    }

    unsigned seed() const { return seed_; }

private:
    unsigned seed_;
};

template <int A> ProcessingPtr makeDissolve(int srcType, unsigned seed)
{
    switch (srcType) {
    case kTypeUInt8:
        return ProcessingPtr(new DataProcessing_alpha_dissolve<A, kTypeUInt8>(seed));
    case kTypeUInt16:
        return ProcessingPtr(new DataProcessing_alpha_dissolve<A, kTypeUInt16>(seed));
    case kTypeFloat:
        return ProcessingPtr(new DataProcessing_alpha_dissolve<A, kTypeFloat>(seed));
    default:
        return {};
    }
}

} // namespace

ProcessingPtr createProcessing_alpha_dissolve(int dstType, int srcType, unsigned seed)
{
    ProcessingPtr p;
    switch (dstType) {
    case kTypeUInt8:
        p = makeDissolve<kTypeUInt8>(srcType, seed);
        break;
    case kTypeUInt16:
        p = makeDissolve<kTypeUInt16>(srcType, seed);
        break;
    case kTypeFloat:
        p = makeDissolve<kTypeFloat>(srcType, seed);
        break;
    default:
        break;
    }
    if (!p)
        Detail::logUnsupportedTypes(dstType, srcType, 0);
    return p;
}

} // namespace Orvik::DataStorage
