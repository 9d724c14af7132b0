/*
 * Gives the adjustments their shared plumbing. One part works on planes: it classifies the colour
 * channels, runs an operation on a single channel after checking presence and element types, and
 * copies the channels an adjustment leaves alone. The other part mends parameters:
 * replaceNonFinite picks a routine by adjustment type and passes the fields through one
 * FiniteFields object, which logs, substitutes and remembers whether it had to.
 */
#include "document/adjustments/AdjustmentSupport.h"

#include "document/DocumentLog.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "processing/ApplyProcessing.h"
#include "processing/BaseDataProcessing.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace Orvik::Document::AdjustmentSupport {

using namespace DataStorage;

// The masked bits must match a whole set exactly: bits 2, 3 and 4 give 2, but bits 2 and 3 alone
// give 0.
int colorModelOfSet(ChannelSet set)
{
    switch (std::uint32_t(set) & kColorGroupMask) {
    case 1u << 1:
        return 1;
    case (1u << 2) | (1u << 3) | (1u << 4):
        return 2;
    case (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8):
        return 3;
    case (1u << 9) | (1u << 10) | (1u << 11):
        return 4;
    case 1u << 12:
        return 5;
    default:
        return 0;
    }
}

int colorModelOf(const PixelPlane& plane)
{
    return colorModelOfSet(plane.getChannels(ChannelSet(kColorGroupMask)));
}

bool runOnChannel(BaseDataProcessing& op, const PixelPlane& source, PixelPlane& destination, int id,
                  const Region& region, BaseProgressData* progress)
{
    const DataChannel* s = source.getChannel(id);
    if (!s || !destination.hasChannel(id))
        return false;
    // Argument 0 of an operation is its destination and argument 1 its source.
    if (destination.getChannel(id)->type() != op.getArgType(0) || s->type() != op.getArgType(1))
        return false;
    // An empty region still counts as success, since the channel could have been processed. Write
    // access is requested only after this point, so a refused or empty run never asks for it.
    if (region.isEmpty())
        return true;
    DataChannel* d = destination.getWritableChannel(id);
    DstArg dst;
    dst.channel = d;
    dst.region = region;
    // When both planes are the same, the operation reads through the writable channel too, not
    // through the pointer fetched before write access was requested.
    applyProcessing(op, dst, SrcArg{&source == &destination ? d : s, 0, 0}, progress);
    return true;
}

void copyUntouched(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                   std::uint32_t skip)
{
    if (&source == &destination)
        return;
    for (int id : region.channels()) {
        // skip has bits for ids 0 to 31 only. The id test comes first because shifting a 32-bit
        // value by 32 or more is undefined; higher ids are therefore never skipped.
        if (id < 32 && (skip & (1u << id)))
            continue;
        const DataChannel* s = source.getChannel(id);
        if (!s || !destination.hasChannel(id))
            continue;
        const Region& r = region.region(id);
        if (!r.isEmpty())
            destination.getWritableChannel(id)->copyRects(*s, r.rects(), {0, 0});
    }
}

namespace {

// Replaces value by fallback when it is not finite.
class FiniteFields {
public:
    explicit FiniteFields(const Adjustment& a) : kind_(a.objectName()) {}
    // T is deduced from both value and fallback, so a literal has to match the field: 0.f for a
    // float, 0.0 for a double.
    template <class T> void operator()(T& value, T fallback, const char* field)
    {
        if (std::isfinite(value))
            return;
        qCWarning(lcDocument, "%s adjustment: %s is not a finite number, %g used", qPrintable(kind_), field,
                  double(fallback));
        value = fallback;
        // Stays set once raised, so one object can collect the outcome of many fields.
        replaced = true;
    }
    bool replaced = false;

private:
    QString kind_;
};

void finiteLevels(FiniteFields& f, Adjustment_Levels& a)
{
    // A freshly constructed record supplies the defaults for every channel.
    const LevelsParams d;
    for (auto& [id, p] : a.channels) {
        f(p.srcDark, d.srcDark, "input black");
        f(p.srcLight, d.srcLight, "input white");
        f(p.gamma, d.gamma, "gamma");
        f(p.dstDark, d.dstDark, "output black");
        f(p.dstLight, d.dstLight, "output white");
    }
}

void finiteCurves(FiniteFields& f, Adjustment_Curves& a)
{
    for (auto& [id, c] : a.channels) {
        // A point has no default of its own: it falls on the identity line.
        for (auto& [x, y] : c.points) {
            // The input must be mended before the output, because the output falls back to it:
            // (0.3, NaN) becomes (0.3, 0.3), and two NaNs become (0, 0).
            f(x, 0.f, "point input");
            f(y, x, "point output");
        }
        for (float& v : c.penValues)
            f(v, 0.f, "pen value");
    }
}

void finiteHueSaturation(FiniteFields& f, Adjustment_HueSaturation& a)
{
    Adjustment_HueSaturation::sParams d;
    // The reference values are those that setDefaults gives; ranges are then matched by index, so
    // each range falls back to its own edges.
    d.setDefaults();
    auto& p = a.params;
    f(p.hueColorize, d.hueColorize, "colorize hue");
    f(p.saturationColorize, d.saturationColorize, "colorize saturation");
    f(p.lightnessColorize, d.lightnessColorize, "colorize lightness");
    for (std::size_t i = 0; i < std::size(p.ranges); ++i) {
        auto &r = p.ranges[i], &e = d.ranges[i];
        f(r.hue, e.hue, "hue");
        f(r.saturation, e.saturation, "saturation");
        f(r.lightness, e.lightness, "lightness");
        f(r.edge0, e.edge0, "range edge");
        f(r.edge1, e.edge1, "range edge");
        f(r.edge2, e.edge2, "range edge");
        f(r.edge3, e.edge3, "range edge");
    }
}

void finiteLUT(FiniteFields& f, Adjustment_LUT3D& a)
{
    if (!a.params.lut)
        return;
    // Only a copy is mended: the numbers may be shared with the library.
    const cLUT_1D3_3D& lut = *a.params.lut;
    const auto bad = [](const std::vector<float>& v) {
        return std::any_of(v.begin(), v.end(), [](float x) { return !std::isfinite(x); });
    };
    // Scanning first means that a table of finite numbers keeps its shared pointer and costs no
    // copy.
    if (!bad(lut.curves[0]) && !bad(lut.curves[1]) && !bad(lut.curves[2]) && !bad(lut.lattice.nodes))
        return;
    auto mended = std::make_shared<cLUT_1D3_3D>(lut);
    cLUT_1D3_3D identity;
    // The identity gets the same sizes as the copy, so a bad entry can take the identity value at
    // its own index. Its curve size comes from curve 0; an index beyond the identity's data falls
    // back to 0.
    identity.set1DSize(int(mended->curves[0].size()));
    if (mended->lattice.size > 0)
        identity.set3DSize(mended->lattice.size);
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < mended->curves[c].size(); ++i)
            f(mended->curves[c][i], i < identity.curves[c].size() ? identity.curves[c][i] : 0.f, "curve entry");
    for (std::size_t i = 0; i < mended->lattice.nodes.size(); ++i)
        f(mended->lattice.nodes[i], i < identity.lattice.nodes.size() ? identity.lattice.nodes[i] : 0.f,
          "lattice node");
    // Assigned last, because lut refers to the object held by this pointer until now. Other
    // holders keep the unmended table.
    a.params.lut = mended;
}

} // namespace

// The casts rely on GetType naming the real class of the object. Types without a case are left as
// they are and give false. The fields are changed in place, so call it after loading and before
// the parameters are used.
bool replaceNonFinite(Adjustment& adjustment)
{
    FiniteFields f(adjustment);
    switch (adjustment.GetType()) {
    case Adjustment::TypeLevels:
        finiteLevels(f, static_cast<Adjustment_Levels&>(adjustment));
        break;
    case Adjustment::TypeCurves:
        finiteCurves(f, static_cast<Adjustment_Curves&>(adjustment));
        break;
    case Adjustment::TypeBrightnessContrast: {
        auto& a = static_cast<Adjustment_BrightnessContrast&>(adjustment);
        f(a.brightness, 0.0, "brightness");
        f(a.contrast, 0.0, "contrast");
        break;
    }
    case Adjustment::TypeVibranceSaturation: {
        auto& a = static_cast<Adjustment_VibranceSaturation&>(adjustment);
        f(a.vibrance, 0.0, "vibrance");
        f(a.saturation, 0.0, "saturation");
        break;
    }
    case Adjustment::TypeHueSaturation:
        finiteHueSaturation(f, static_cast<Adjustment_HueSaturation&>(adjustment));
        break;
    case Adjustment::TypeBlackAndWhite: {
        auto& p = static_cast<Adjustment_BlackAndWhite&>(adjustment).params;
        const BlackAndWhiteParams d;
        for (std::size_t i = 0; i < std::size(p.weights); ++i)
            f(p.weights[i], d.weights[i], "weight");
        f(p.hue, d.hue, "tint hue");
        f(p.saturation, d.saturation, "tint saturation");
        f(p.coloration, d.coloration, "coloration");
        break;
    }
    case Adjustment::TypeSelectiveColor:
        // Ink amounts fall back to 0 rather than to a default record.
        for (auto& range : static_cast<Adjustment_SelectiveColor&>(adjustment).params.ranges)
            for (float& v : range)
                f(v, 0.f, "ink amount");
        break;
    case Adjustment::TypeGradientMapSolid:
        f(static_cast<Adjustment_GradientMapSolid&>(adjustment).params.smoothness,
          Adjustment_GradientMapSolid::Params().smoothness, "smoothness");
        break;
    case Adjustment::TypeGradientMapNoise: {
        auto& p = static_cast<Adjustment_GradientMapNoise&>(adjustment).params;
        const Adjustment_GradientMapNoise::Params d;
        f(p.channel1Min, d.channel1Min, "channel 1 minimum");
        f(p.channel1Max, d.channel1Max, "channel 1 maximum");
        f(p.channel2Min, d.channel2Min, "channel 2 minimum");
        f(p.channel2Max, d.channel2Max, "channel 2 maximum");
        f(p.channel3Min, d.channel3Min, "channel 3 minimum");
        f(p.channel3Max, d.channel3Max, "channel 3 maximum");
        f(p.roughness, d.roughness, "roughness");
        break;
    }
    case Adjustment::TypeLUT3D:
        finiteLUT(f, static_cast<Adjustment_LUT3D&>(adjustment));
        break;
    case Adjustment::TypeExposure: {
        auto& p = static_cast<Adjustment_Exposure&>(adjustment).params;
        const Adjustment_Exposure::Params d;
        f(p.exposure, d.exposure, "exposure");
        f(p.offset, d.offset, "offset");
        f(p.gamma, d.gamma, "gamma");
        break;
    }
    default:
        break;
    }
    return f.replaced;
}

} // namespace Orvik::Document::AdjustmentSupport
