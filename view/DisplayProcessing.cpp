// The display transforms: pixels of any shown colour format through a
// transform into 8-bit B, G, R (or B, G, R, A). The formats are fixed at
// compile time so the per-pixel loop is the transform's evaluation and
// little else; results are bit for bit those of the colour services' run
// converters (same widening, same narrowing, alpha carried around).
#include "color/DefCMMProcessing.h"
#include "color/ProcessingFactory.h"
#include "view/TextureGrid.h"

namespace Orvik::GPU {

namespace {

constexpr std::uint32_t kOutBgr = 394265, kOutBgra = 396441;

inline std::uint8_t narrowWorking(std::uint16_t w)
{
    return std::uint8_t((std::uint32_t(w) + 127u) / 257u);
}

template <std::uint32_t In, bool Alpha> class tDisplayProcessing final : public CMM::cProcessing {
public:
    explicit tDisplayProcessing(const xform_ptr& transform) : cProcessing(transform) {}

    void process(const void* src, void* dst, std::int32_t count) const override
    {
        using Conv = DataStorage::Detail::tInputConv<In>;
        const CMM::cXForm& t = *owned_;
        const CMM::PixelFn fn = t.pixelFn;
        if (count <= 0 || !fn)
            return;
        std::uint16_t in[CMM::kWorkingSlots] = {};
        std::uint16_t out[CMM::kWorkingSlots] = {};
        if constexpr (Conv::kExtras == 0)
            in[Conv::kInputExtraSlot] = 0xFFFF; // no alpha: opaque
        const auto* s = static_cast<const std::uint8_t*>(src);
        auto* d = static_cast<std::uint8_t*>(dst);
        for (std::int32_t p = 0; p < count; ++p) {
            s = Conv::unpack(s, in);
            fn(t, in, out);
            d[0] = narrowWorking(out[2]);
            d[1] = narrowWorking(out[1]);
            d[2] = narrowWorking(out[0]);
            if constexpr (Alpha) {
                d[3] = narrowWorking(in[Conv::kInputExtraSlot]);
                d += 4;
            } else {
                d += 3;
            }
        }
    }
};

template <std::uint32_t In> CMM::cProcessing* displayFor(const CMM::cXForm::ptr_t& t)
{
    if (t->outputColorFormat() == kOutBgra)
        return new tDisplayProcessing<In, true>(t);
    return new tDisplayProcessing<In, false>(t);
}

} // namespace

CMM::cProcessing::ptr_t makeDisplayProcessing(const CMM::cXForm::ptr_t& transform)
{
    if (!transform)
        return {};
    const std::uint32_t in = transform->inputColorFormat(), out = transform->outputColorFormat();
    const std::uint32_t space = (in >> 16) & 0x1F;
    if (space != 4 && space != 5 && space != 6 && space != 8)
        return {};
    if (out != kOutBgr && out != kOutBgra)
        return DataStorage::createCMMProcessing(transform);
    CMM::cProcessing* p = nullptr;
    switch (in) {
    case 262168: p = displayFor<262168>(transform); break;
    case 262169: p = displayFor<262169>(transform); break;
    case 262170: p = displayFor<262170>(transform); break;
    case 262296: p = displayFor<262296>(transform); break;
    case 262297: p = displayFor<262297>(transform); break;
    case 262298: p = displayFor<262298>(transform); break;
    case 327688: p = displayFor<327688>(transform); break;
    case 327689: p = displayFor<327689>(transform); break;
    case 327690: p = displayFor<327690>(transform); break;
    case 327816: p = displayFor<327816>(transform); break;
    case 327817: p = displayFor<327817>(transform); break;
    case 327818: p = displayFor<327818>(transform); break;
    case 393240: p = displayFor<393240>(transform); break;
    case 393241: p = displayFor<393241>(transform); break;
    case 393242: p = displayFor<393242>(transform); break;
    case 393368: p = displayFor<393368>(transform); break;
    case 393369: p = displayFor<393369>(transform); break;
    case 393370: p = displayFor<393370>(transform); break;
    case 524320: p = displayFor<524320>(transform); break;
    case 524321: p = displayFor<524321>(transform); break;
    case 524322: p = displayFor<524322>(transform); break;
    case 524448: p = displayFor<524448>(transform); break;
    case 524449: p = displayFor<524449>(transform); break;
    case 524450: p = displayFor<524450>(transform); break;
    default: return DataStorage::createCMMProcessing(transform); // palette entries (B, G, R, A) and the rest
    }
    return CMM::cProcessing::ptr_t(p);
}

} // namespace Orvik::GPU
