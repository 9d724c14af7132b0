/*
 * Recolours pixels by looking up a user gradient, and stores, loads and compares the settings
 * behind it. Apply passes the colour region to applyGradientMapSolid, which picks the sample type
 * from channel 0 and hands a SolidFamily to runGradientMapFrame. The family's prepare turns the
 * stops into two merged key lists, one for colour and one for opacity, and moves the colour keys
 * into the plane's colour model; map evaluates those lists at one lookup value. prepare has to run
 * before map, because the lists start out empty and the blend factor at a default.
 */
#include "document/adjustments/Adjustment_GradientMapSolid.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "color/ColorExchange.h"
#include "color/ColorXForm.h"
#include "document/DocumentLog.h"
#include "document/adjustments/GradientMapFrame.h"
#include "document/adjustments/SolidGradient.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;

Adjustment_GradientMapSolid::Adjustment_GradientMapSolid()
{
    setObjectName(QStringLiteral("GradientMapSolid"));
}

Adjustment_GradientMapSolid::Adjustment_GradientMapSolid(const Adjustment_GradientMapSolid& o)
    : Adjustment(o), params(o.params)
{
}

Adjustment_GradientMapSolid* Adjustment_GradientMapSolid::Clone() const
{
    return new Adjustment_GradientMapSolid(*this);
}

void Adjustment_GradientMapSolid::Save(SettingsGroupRW& group) const
{
    {
        SettingsGroupRW g(group, QStringLiteral("GradientMapSolid"));
        g.setValue(QStringLiteral("UseAlpha"), params.useAlpha);
        g.setValue(QStringLiteral("Smoothness"), params.smoothness);
        g.setValue(QStringLiteral("GradientSmooth"), int(params.gradient.smoothness));
    }
    const auto& stops = params.gradient.stops;
    // The array is opened on group itself, after the block above has ended g, so it lies beside
    // the GradientMapSolid group and not inside it. Load relies on the same layout.
    SettingsArrayRW array(group, QStringLiteral("gradientsPoints"), int(stops.size()));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const GradientData::Stop& s = stops[i];
        array.setIndex(int(i));
        array.setValue(QStringLiteral("color"), colorToString(s.color.toQColor()));
        array.setValue(QStringLiteral("opacity"), int(s.opacity));
        array.setValue(QStringLiteral("position"), s.position);
        array.setValue(QStringLiteral("colorEnabled"), s.colorEnabled);
        array.setValue(QStringLiteral("opacityEnabled"), s.opacityEnabled);
    }
}

void Adjustment_GradientMapSolid::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("GradientMapSolid"));
    params.useAlpha = g.value(QStringLiteral("UseAlpha"), false).toBool();
    params.smoothness = g.value(QStringLiteral("Smoothness"), 100.0f).toFloat();
    params.gradient.smoothness = g.value(QStringLiteral("GradientSmooth"), 100).toInt();
    auto& stops = params.gradient.stops;
    // Without this the loaded stops would be added to those already held.
    stops.clear();
    SettingsArrayRO array(group, QStringLiteral("gradientsPoints"));
    // Every stored stop is a group of its own: the stored size is bounded
    // by what is really there.
    const int count = std::min(array.size(), GradientData::kMaxStops);
    for (int i = 0; i < count; ++i) {
        array.setIndex(i);
        GradientData::Stop s;
        s.color = ColorExchange(colorFromString(array.value(QStringLiteral("color"), QStringLiteral("RGB(0/0/0)")).toString()));
        const float opacity = array.value(QStringLiteral("opacity"), 0).toFloat();
        // The upper bound is applied while the value is still a float, because casting a huge
        // float to int is undefined. The cast drops the fraction: 99.7 gives 99, and 250 gives
        // 100.
        s.opacity = opacity > 0.0f ? int(std::min(opacity, 100.0f)) : 0; // NaN too
        const float position = array.value(QStringLiteral("position"), 0.0f).toFloat();
        // A NaN fails the test and becomes 0; left in place, it would break the ordering that the
        // sort below depends on.
        s.position = position > 0.0f ? std::min(position, 1.0f) : 0.0f;
        s.colorEnabled = array.value(QStringLiteral("colorEnabled"), false).toBool();
        s.opacityEnabled = array.value(QStringLiteral("opacityEnabled"), false).toBool();
        stops.push_back(s);
    }
    // Stable, so that stops sharing a position keep their stored order; two colours at 0.5 could
    // otherwise swap.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientData::Stop& a, const GradientData::Stop& b) { return a.position < b.position; });
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_GradientMapSolid::Reset()
{
    params = Params();
}

// The cast is unchecked, so other must be an Adjustment_GradientMapSolid. Stops are compared by
// index, so the same stops in another order count as different.
bool Adjustment_GradientMapSolid::IsEqual(const Adjustment& other) const
{
    const Params& o = static_cast<const Adjustment_GradientMapSolid&>(other).params;
    if (!(params.smoothness == o.smoothness) || params.useAlpha != o.useAlpha ||
        params.gradient.stops.size() != o.gradient.stops.size())
        return false;
    for (std::size_t i = 0; i < params.gradient.stops.size(); ++i) {
        const GradientData::Stop& a = params.gradient.stops[i];
        const GradientData::Stop& b = o.gradient.stops[i];
        // Positions may differ by up to 1e-6. The negated <= makes a NaN position count as
        // different, where a plain > would let it pass as equal.
        if (!(std::fabs(a.position - b.position) <= 1e-6f) || a.colorEnabled != b.colorEnabled ||
            a.opacityEnabled != b.opacityEnabled || a.opacity != b.opacity || !a.color.isEqual(b.color, false))
            return false;
    }
    return params.gradient.smoothness == o.gradient.smoothness;
}

namespace {

// A merged stop list: c values per key.
struct GradientKeys {
    int c = 0;
    int count = 0;
    std::vector<float> values, positions, midpoints;

    void build(int channels, const std::vector<float>& v, const std::vector<float>& p)
    {
        c = channels;
        const std::size_t n = p.size();
        // The outputs are as large as the input, so the merge must not yield more keys than it was
        // given. The minimum of one element keeps data() pointing at real storage when there are
        // no stops.
        values.assign(std::max<std::size_t>(v.size(), 1), 0.0f);
        positions.assign(std::max<std::size_t>(n, 1), 0.0f);
        midpoints.assign(std::max<std::size_t>(n, 1), 0.0f);
        const std::vector<float> inMidpoints(std::max<std::size_t>(n, 1), 0.33f);
        mergeGradientStops(c, v.data(), p.data(), inMidpoints.data(), int(n), values.data(), positions.data(),
                           midpoints.data(), count);
    }
};

// Gradient state for one application: prepare fills it and the const members read it. params is a
// reference, so the object behind it must outlive the family; here that is the by-value parameter
// of applyGradientMapSolid.
struct SolidFamily {
    const Adjustment_GradientMapSolid::Params& params;
    // Every other field starts from its default below.
    explicit SolidFamily(const Adjustment_GradientMapSolid::Params& p) : params(p) {}
    // prepare advances 3 + 3 steps. With the 28 mapSteps it sets for model 2 that makes 34; with
    // the 25 of the other models, 3 are left over.
    int stepCount = 34;
    int readSteps = 0;
    int mapSteps = 25;
    bool roundHalfAway = false;
    float s = 0.5f;
    int model = 2;
    GradientKeys colourKeys, opacityKeys;
    bool transformed = true;

    // transformed turns false when convertKeys fails. Both tests then answer no, because the
    // colour keys are still RGB and would be wrong numbers in another model.
    bool mapsColour() const { return transformed && colourKeys.count > 0; }
    bool mapsAlpha() const { return transformed && params.useAlpha && opacityKeys.count > 0; }

    // Returns false when cancelled. A failed key conversion still returns true and is recorded in
    // transformed instead.
    bool prepare(int colourModel, ProgressData* progress)
    {
        const auto milestone = [progress](int steps) {
            if (progress && progress->isCancelled())
                return false;
            if (progress)
                progress->advance(steps);
            return true;
        };
        model = colourModel;
        s = params.smoothness / 200.0f;
        // Model 3 needs four values per key, the others three. The stop colour supplies three, so
        // a zero pads the fourth slot until convertKeys overwrites it.
        const int d = model == 3 ? 4 : 3;
        std::vector<float> values, positions, opacities, opacityPositions;
        for (const GradientData::Stop& stop : params.gradient.stops) {
            const QColor c = stop.color.toQColor();
            values.insert(values.end(), {float(c.redF()), float(c.greenF()), float(c.blueF())});
            if (d == 4)
                values.push_back(0.0f);
            positions.push_back(stop.position);
            // Stops without opacityEnabled add no opacity key, so the two lists can differ in
            // length. Percent becomes a fraction: 40 gives 0.4.
            if (stop.opacityEnabled) {
                opacities.push_back(float(stop.opacity) * 0.01f);
                opacityPositions.push_back(stop.position);
            }
        }
        colourKeys.build(d, values, positions);
        if (!milestone(3))
            return false;
        opacityKeys.build(1, opacities, opacityPositions);
        if (!milestone(3))
            return false;
        mapSteps = model == 2 ? 28 : 25;
        // The keys start as RGB, so model 2 needs no conversion. Converting here costs one
        // transform call per key instead of one per pixel, and the blends between keys then take
        // place in the plane's own model.
        if (model != 2 && colourKeys.count > 0)
            transformed = convertKeys();
        return true;
    }

    bool convertKeys()
    {
        static const int bgra[] = {kChBlue, kChGreen, kChRed, kChAlpha, -1};
        const PixelFormat from(bgra, kTypeUInt8);
        std::vector<int> ids;
        switch (model) {
        case 1: ids = {kChGray, kChAlpha}; break;
        case 3: ids = {kChCyan, kChMagenta, kChYellow, kChBlack, kChAlpha}; break;
        default: ids = {kChL, kChA, kChB, kChAlpha}; break;
        }
        const PixelFormat to(ids, kTypeFloat);
        const CMM::cProcessing::ptr_t routine =
            getColorXForm(from, CMM::cProfile::ptr_t(), to, CMM::cProfile::ptr_t(), XFormOptions{});
        if (!routine) {
            qCWarning(lcDocument, "gradient map: no colour transform into colour model %d, pixels left as they are",
                      model);
            return false;
        }
        for (int k = 0; k < colourKeys.count; ++k) {
            float* v = colourKeys.values.data() + k * colourKeys.c;
            // Key values run red, green, blue but the pixel runs blue, green, red, hence the
            // indices 2, 1, 0. A value of 0.5 gives 127.5 and so 128; the clamp keeps values
            // outside 0..1 from wrapping in the narrowing cast.
            const std::uint8_t pixel[4] = {std::uint8_t(std::clamp(Document::roundHalfAway(255.0f * v[2]), 0, 255)),
                                           std::uint8_t(std::clamp(Document::roundHalfAway(255.0f * v[1]), 0, 255)),
                                           std::uint8_t(std::clamp(Document::roundHalfAway(255.0f * v[0]), 0, 255)),
                                           255};
            // Five floats hold the widest result, four inks and alpha. The copy below takes
            // colourKeys.c of them and so leaves the alpha behind.
            float out[5] = {};
            routine->process(pixel, out, 1);
            if (model == 1)
                v[0] = v[1] = v[2] = out[0];
            else
                std::copy(out, out + colourKeys.c, v);
        }
        return true;
    }

    // colour and newAlpha are written only where the matching list has keys, so the caller must
    // preload them with the values to keep. transformed is not tested here; mapsColour and
    // mapsAlpha report it.
    void map(float lambda, float alpha, float* colour, float& newAlpha) const
    {
        if (colourKeys.count > 0) {
            float out[4];
            evalGradient(lambda, colourKeys.positions.data(), colourKeys.values.data(), colourKeys.midpoints.data(),
                         colourKeys.c, colourKeys.count, out, s);
            // Gray keys are stored three values wide with the same number in each, so one is
            // enough for the pixel.
            const int n = model == 1 ? 1 : colourKeys.c;
            std::copy(out, out + n, colour);
        }
        if (params.useAlpha && opacityKeys.count > 0) {
            float o = 1.0f;
            evalGradient(lambda, opacityKeys.positions.data(), opacityKeys.values.data(),
                         opacityKeys.midpoints.data(), 1, opacityKeys.count, &o, s);
            // The gradient scales the pixel's own alpha: 0.8 at an opacity of 0.5 gives 0.4.
            newAlpha = alpha * o;
        }
    }
};

template <class T>
void gradientMapSolidKernel(const PixelPlane& source, PixelPlane& destination, const Region& region,
                            const Adjustment_GradientMapSolid::Params& params, ProgressData* progress)
{
    SolidFamily family(params);
    runGradientMapFrame<T>(source, destination, region, progress, family);
}

} // namespace

void applyGradientMapSolid(const PixelPlane& source, PixelPlane& destination, const Region& region,
                           Adjustment_GradientMapSolid::Params params, ProgressData* progress)
{
    switch (source.getChannelType(0)) {
    case kTypeUInt8: gradientMapSolidKernel<std::uint8_t>(source, destination, region, params, progress); break;
    case kTypeUInt16: gradientMapSolidKernel<std::uint16_t>(source, destination, region, params, progress); break;
    case kTypeFloat: gradientMapSolidKernel<float>(source, destination, region, params, progress); break;
    default: break;
    }
}

void Adjustment_GradientMapSolid::Apply(const PixelPlane& source, PixelPlane& destination,
                                        const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applyGradientMapSolid(source, destination, region.colorRegion(), params, progress);
}

} // namespace Orvik::Document
