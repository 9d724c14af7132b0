// The display transforms: pixels of any shown colour format through a
// transform into 8-bit B, G, R (or B, G, R, A). The formats are fixed at
// compile time so the per-pixel loop is the transform's evaluation and
// little else; results are bit for bit those of the colour services' run
// converters (same widening, same narrowing, alpha carried around).
#include "color/DefCMMProcessing.h"
#include "color/ProcessingFactory.h"
#include "view/TextureGrid.h"

#include <iterator>
#include <type_traits>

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
        if constexpr (std::is_same_v<typename Conv::Sample, std::uint8_t> && Conv::kColors == 3 && !Conv::kLab) {
            if (CMM::convertBytes(t, In, t.outputColorFormat(), src, dst, count))
                return;
        }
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

using Maker = CMM::cProcessing* (*)(const CMM::cXForm::ptr_t&);

template <std::uint32_t... Codes> struct tDisplayTable {
    static constexpr std::uint32_t codes[] = {Codes...};
    static constexpr Maker makers[] = {&displayFor<Codes>...};
};

// Lab, Gray, RGB and CMYK, each without and with one extra channel, in
// float, 8-bit and 16-bit samples.
using DisplayTable = tDisplayTable<262168, 262169, 262170, 262296, 262297, 262298, 327688, 327689, 327690,
                                   327816, 327817, 327818, 393240, 393241, 393242, 393368, 393369, 393370,
                                   524320, 524321, 524322, 524448, 524449, 524450>;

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
    for (std::size_t i = 0; i < std::size(DisplayTable::codes); ++i)
        if (DisplayTable::codes[i] == in)
            return CMM::cProcessing::ptr_t(DisplayTable::makers[i](transform));
    // Palette entries (B, G, R, A) and every other format: the general converter.
    return DataStorage::createCMMProcessing(transform);
}

} // namespace Orvik::GPU
