/*
 * Recolours pixels through a 1024-entry noise gradient generated from a seed, a roughness and
 * bounds for three channels. Apply passes the colour region to applyGradientMapNoise, which picks
 * the element type and runs a NoiseFamily through the shared gradient map frame. The family's
 * prepare has to run before map, because it fills the colour and alpha tables that map indexes.
 * Those tables are converted to the plane's colour model once, so map needs no colour transform
 * for a pixel.
 */
#include "document/adjustments/Adjustment_GradientMapNoise.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "color/ColorXForm.h"
#include "document/DocumentLog.h"
#include "document/adjustments/GradientMapFrame.h"
#include "document/adjustments/NoiseGradient.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <algorithm>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

float clampedUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN too
}

} // namespace

Adjustment_GradientMapNoise::Adjustment_GradientMapNoise()
{
    setObjectName(QStringLiteral("GradientMapNoise"));
}

Adjustment_GradientMapNoise::Adjustment_GradientMapNoise(const Adjustment_GradientMapNoise& o)
    : Adjustment(o), params(o.params)
{
}

Adjustment_GradientMapNoise* Adjustment_GradientMapNoise::Clone() const
{
    return new Adjustment_GradientMapNoise(*this);
}

void Adjustment_GradientMapNoise::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("GradientMapNoise"));
    g.setValue(QStringLiteral("Channel1Max"), params.channel1Max);
    g.setValue(QStringLiteral("Channel1Min"), params.channel1Min);
    g.setValue(QStringLiteral("Channel2Max"), params.channel2Max);
    g.setValue(QStringLiteral("Channel2Min"), params.channel2Min);
    g.setValue(QStringLiteral("Channel3Max"), params.channel3Max);
    g.setValue(QStringLiteral("Channel3Min"), params.channel3Min);
    g.setValue(QStringLiteral("ColorModelType"), int(params.colorModelType));
    g.setValue(QStringLiteral("Roughness"), params.roughness);
    g.setValue(QStringLiteral("Seed"), int(params.seed));
    g.setValue(QStringLiteral("UseTransparency"), params.useTransparency);
    g.setValue(QStringLiteral("Dithering"), params.dithering);
}

void Adjustment_GradientMapNoise::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("GradientMapNoise"));
    const auto bound = [&](const char* key, float fallback) {
        return clampedUnit(g.value(QLatin1String(key), fallback).toFloat());
    };
    // Each bound is forced into 0 to 1 on its own; a minimum above its maximum is not reordered
    // here.
    params.channel1Max = bound("Channel1Max", 1.0f);
    params.channel1Min = bound("Channel1Min", 0.0f);
    params.channel2Max = bound("Channel2Max", 1.0f);
    params.channel2Min = bound("Channel2Min", 0.0f);
    params.channel3Max = bound("Channel3Max", 1.0f);
    params.channel3Min = bound("Channel3Min", 0.0f);
    // The number is kept as read. prepare treats values above 2 like 0, yet IsEqual still tells 3
    // and 0 apart.
    params.colorModelType = g.value(QStringLiteral("ColorModelType"), 0u).toUInt();
    const float roughness = g.value(QStringLiteral("Roughness"), 50.0f).toFloat();
    params.roughness = roughness > 0.0f ? std::min(roughness, 100.0f) : 0.0f; // NaN too
    params.seed = g.value(QStringLiteral("Seed"), 0).toInt();
    params.useTransparency = g.value(QStringLiteral("UseTransparency"), false).toBool();
    params.dithering = g.value(QStringLiteral("Dithering"), false).toBool();
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_GradientMapNoise::Reset()
{
    params = Params();
}

bool Adjustment_GradientMapNoise::IsEqual(const Adjustment& other) const
{
    const Params& o = static_cast<const Adjustment_GradientMapNoise&>(other).params;
    const Params& p = params;
    return p.colorModelType == o.colorModelType && p.seed == o.seed && p.channel1Min == o.channel1Min &&
           p.channel1Max == o.channel1Max && p.channel2Min == o.channel2Min && p.channel2Max == o.channel2Max &&
           p.channel3Min == o.channel3Min && p.channel3Max == o.channel3Max && p.roughness == o.roughness &&
           p.useTransparency == o.useTransparency && p.dithering == o.dithering;
}

namespace {

// map multiplies by 1023, the last index, so this size and that factor have to change together.
constexpr int kEntries = 1024;

struct NoiseFamily {
    // Held by reference, so the Params passed in must outlive the family.
    const Adjustment_GradientMapNoise::Params& params;
    // Every other field starts from its default below.
    explicit NoiseFamily(const Adjustment_GradientMapNoise::Params& p) : params(p) {}
    int stepCount = 57;
    int readSteps = 7;
    int mapSteps = 35;
    bool roundHalfAway = true;
    int model = 2;
    int channels = 3; // 4 for CMYK
    // colours holds the entries one after another, each with as many floats as channels says,
    // while alphas has one value per entry. Both are empty until prepare has run.
    std::vector<float> colours, alphas;
    // Turns false when convert finds no colour transform; mapsColour and mapsAlpha then both
    // answer false.
    bool transformed = true;

    bool mapsColour() const { return transformed; }
    bool mapsAlpha() const { return transformed && params.useTransparency; }

    // Returns false only on cancellation. A missing colour transform still returns true, with
    // transformed set to false, so the two cases stay distinct for the caller.
    bool prepare(int colourModel, ProgressData* progress)
    {
        // Cancellation is tested before the steps are counted, and a null progress never stops the
        // work.
        const auto milestone = [progress](int steps) {
            if (progress && progress->isCancelled())
                return false;
            if (progress)
                progress->advance(steps);
            return true;
        };
        model = colourModel;
        const float mins[3] = {params.channel1Min, params.channel2Min, params.channel3Min};
        const float maxs[3] = {params.channel1Max, params.channel2Max, params.channel3Max};
        std::vector<float> table(kEntries * 3);
        alphas.assign(kEntries, 1.0f);
        // Roughness is stored as 0 to 100 but passed on as a fraction, 50 as 0.5.
        generateNoiseGradient(kEntries, params.seed, params.roughness / 100.0f, mins, maxs, 3,
                              params.useTransparency, table.data(), alphas.data());
        if (!milestone(7))
            return false;
        // 0 RGB, 1 HSB, 2 Lab; anything else reads as RGB.
        const std::uint32_t type = params.colorModelType <= 2 ? params.colorModelType : 0;
        if (type == 1) {
            // The generated values are fractions and are scaled to degrees and percent first: 0.5
            // in the first place becomes 180. The way through 8-bit integers leaves each result on
            // a multiple of 1/255.
            for (int j = 0; j < kEntries; ++j) {
                float* e = table.data() + j * 3;
                int rgb[3];
                hsbToRgb8(e[0] * 360.0f, e[1] * 100.0f, e[2] * 100.0f, rgb);
                for (int k = 0; k < 3; ++k)
                    e[k] = float(rgb[k]) / 255.0f;
            }
        }
        const bool lab = type == 2;
        channels = model == 3 ? 4 : 3;
        // The size follows the plane's model: 4096 floats for CMYK, 3072 otherwise.
        colours.assign(std::size_t(kEntries * channels), 0.0f);
        transformed = convert(table, lab);
        return transformed ? milestone(7) : true;
    }

    // The table in the plane's colour model.
    bool convert(const std::vector<float>& table, bool lab)
    {
        const PixelFormat rgbFormat(std::vector<int>{kChRed, kChGreen, kChBlue, kChAlpha}, kTypeFloat);
        const PixelFormat labFormat(std::vector<int>{kChL, kChA, kChB, kChAlpha}, kTypeFloat);
        const PixelFormat grayFormat(std::vector<int>{kChGray, kChAlpha}, kTypeFloat);
        const PixelFormat cmykFormat(std::vector<int>{kChCyan, kChMagenta, kChYellow, kChBlack, kChAlpha}, kTypeFloat);
        const auto xform = [](const PixelFormat& from, const PixelFormat& to) {
            return getColorXForm(from, CMM::cProfile::ptr_t(), to, CMM::cProfile::ptr_t(), XFormOptions{});
        };
        CMM::cProcessing::ptr_t first, second;
        const PixelFormat& own = lab ? labFormat : rgbFormat;
        // A table that is already in the plane's model, RGB on RGB or Lab on Lab, leaves first
        // null, and its values are copied as they are.
        switch (model) {
        case 2:
            if (lab)
                first = xform(labFormat, rgbFormat);
            break;
        case 4:
            if (!lab)
                first = xform(rgbFormat, labFormat);
            break;
        case 3: first = xform(own, cmykFormat); break;
        default: // Gray goes through RGB
            if (lab)
                first = xform(labFormat, rgbFormat);
            second = xform(rgbFormat, grayFormat);
            break;
        }
        // A null first is normal when no conversion is needed, so the combinations that do need
        // one are listed to tell that state from a failed request.
        const bool needFirst = (model == 2 && lab) || (model == 4 && !lab) || model == 3 || (model == 1 && lab);
        if ((needFirst && !first) || (model == 1 && !second)) {
            qCWarning(lcDocument, "gradient map: no colour transform into colour model %d, pixels left as they are",
                      model);
            return false;
        }
        for (int j = 0; j < kEntries; ++j) {
            // Five floats hold the widest layout, four inks and alpha. The table's three
            // components come first, with an opaque alpha behind them at index 3.
            float in[5] = {table[std::size_t(j * 3)], table[std::size_t(j * 3 + 1)], table[std::size_t(j * 3 + 2)],
                           1.0f, 0.0f};
            float mid[5] = {};
            if (first) {
                first->process(in, mid, 1);
                std::copy(mid, mid + 5, in);
                in[channels == 4 ? 4 : 3] = 1.0f;
            }
            float* e = colours.data() + std::size_t(j * channels);
            // A grey entry still spans three floats, so the single grey value is written three
            // times, and map averages the copies back into one.
            if (model == 1) {
                const float rgba[4] = {in[0], in[1], in[2], 1.0f};
                float grey[2] = {};
                second->process(rgba, grey, 1);
                e[0] = e[1] = e[2] = grey[0];
            } else {
                std::copy(in, in + channels, e);
            }
        }
        return true;
    }

    // Picks the nearest table entry without blending between neighbours; the dither offset moves
    // the position before rounding, so it can tip the choice to a nearby entry.
    void map(float lambda, float alpha, float* colour, float& newAlpha) const
    {
        const float d = params.dithering ? ditherOffset(5, 0.0031372549f) : 0.0f;
        // A lambda of 0.5 without dither gives 511.5 and so entry 512. The clamp catches positions
        // past either end: 1.003 gives 1026 and falls back to 1023. The Document:: prefix is
        // needed because the bool member roundHalfAway hides the function of that name.
        const int i = std::clamp(Document::roundHalfAway((lambda + d) * 1023.0f), 0, kEntries - 1);
        const float* e = colours.data() + std::size_t(i * channels);
        if (model == 1)
            colour[0] = (e[0] + e[1] + e[2]) / 3.0f;
        else
            std::copy(e, e + channels, colour);
        // The gradient's alpha scales the pixel's own: 0.8 with an entry of 0.5 gives 0.4. Without
        // transparency newAlpha is not written at all, so a caller cannot take a result from it
        // then.
        if (params.useTransparency)
            newAlpha = alpha * alphas[std::size_t(i)];
    }
};

template <class T>
void gradientMapNoiseKernel(const PixelPlane& source, PixelPlane& destination, const Region& region,
                            const Adjustment_GradientMapNoise::Params& params, ProgressData* progress)
{
    // The family lives for one call, so its tables are generated anew on each run and no state
    // passes to the next.
    NoiseFamily family(params);
    runGradientMapFrame<T>(source, destination, region, progress, family);
}

} // namespace

void applyGradientMapNoise(const PixelPlane& source, PixelPlane& destination,
                           const Adjustment_GradientMapNoise::Params& params, const Region& region,
                           ProgressData* progress)
{
    // The run reads its own copy, so a change to the caller's settings after this point does not
    // reach tables or pixels halfway through.
    const Adjustment_GradientMapNoise::Params copy = params;
    // Channel 0 of the source decides the element type. With a type not listed here no kernel runs
    // and the destination is not written.
    switch (source.getChannelType(0)) {
    case kTypeUInt8: gradientMapNoiseKernel<std::uint8_t>(source, destination, region, copy, progress); break;
    case kTypeUInt16: gradientMapNoiseKernel<std::uint16_t>(source, destination, region, copy, progress); break;
    case kTypeFloat: gradientMapNoiseKernel<float>(source, destination, region, copy, progress); break;
    default: break;
    }
}

void Adjustment_GradientMapNoise::Apply(const PixelPlane& source, PixelPlane& destination,
                                        const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applyGradientMapNoise(source, destination, params, region.colorRegion(), progress);
}

} // namespace Orvik::Document
