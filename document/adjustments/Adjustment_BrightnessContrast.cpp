/*
 * Turns a brightness and a contrast setting into one gain and offset and runs that linear step on
 * the colour channels one after another. Load and readParams bring stored values into range, and
 * mapping limits them again because the two public fields can be set directly. Apply asks mapping
 * for the pair channel by channel, since the sample range depends on the element type, and hands
 * the resulting kernel to the shared channel runner. No result is kept between calls, so the
 * buffers argument goes unused.
 */
#include "document/adjustments/Adjustment_BrightnessContrast.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;

namespace {
// The fixed-point kernels stay inside 32 bits only within the panel's range.
double limited(double v)
{
    // Without this test NaN would come out as 200, because std::min keeps its first argument when
    // the comparison with NaN fails.
    if (std::isnan(v))
        return 0;
    return std::max(-Adjustment_BrightnessContrast::kLimit, std::min(Adjustment_BrightnessContrast::kLimit, v));
}
} // namespace

Adjustment_BrightnessContrast::Adjustment_BrightnessContrast()
{
    setObjectName(QStringLiteral("BrightnessContrast"));
}

Adjustment_BrightnessContrast::Adjustment_BrightnessContrast(const Adjustment_BrightnessContrast& o)
    : Adjustment(o), brightness(o.brightness), contrast(o.contrast)
{
}

Adjustment_BrightnessContrast* Adjustment_BrightnessContrast::Clone() const
{
    return new Adjustment_BrightnessContrast(*this);
}

void Adjustment_BrightnessContrast::readParams(Params& params, const SettingsGroupRO& group)
{
    params.brightness = limited(group.value(QStringLiteral("Brightness"), 0.0).toDouble());
    params.contrast = limited(group.value(QStringLiteral("Contrast"), 0.0).toDouble());
}

void Adjustment_BrightnessContrast::writeParams(const Params& params, SettingsGroupRW& group)
{
    group.setValue(QStringLiteral("Brightness"), params.brightness);
    group.setValue(QStringLiteral("Contrast"), params.contrast);
}

void Adjustment_BrightnessContrast::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("BrightnessContrast"));
    writeParams({brightness, contrast}, g);
}

void Adjustment_BrightnessContrast::Load(const SettingsGroupRO& group)
{
    Params p;
    readParams(p, SettingsGroupRO(group, QStringLiteral("BrightnessContrast")));
    brightness = p.brightness;
    contrast = p.contrast;
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_BrightnessContrast::Reset()
{
    brightness = 0;
    contrast = 0;
}

// The cast is unchecked, so the caller must already know that both objects are of this class.
bool Adjustment_BrightnessContrast::IsEqual(const Adjustment& other) const
{
    const auto& o = static_cast<const Adjustment_BrightnessContrast&>(other);
    return brightness == o.brightness && contrast == o.contrast;
}

// Contrast acts first, around the middle M, then brightness scales from zero: out = kb * (kc * (x
// - M) + M), expanded into gain and offset. Contrast 100 with F = 255 gives gain 1.5 and offset
// -63.75, so 127.5 stays where it is. Positive brightness counts double: 50 gives kb = 1.5, while
// -50 gives 0.75.
void Adjustment_BrightnessContrast::mapping(double brightness, double contrast, float F, bool cmyk, float& gain,
                                            float& offset)
{
    float b = static_cast<float>(limited(brightness));
    if (b > 0)
        b = 2 * b;
    const float kb = static_cast<float>(double(b) / 200 + 1);
    const float c = static_cast<float>(limited(contrast));
    const float kc = static_cast<float>(double(c) / 200 + 1);
    gain = kb * kc;
    const float M = F / 2;
    offset = M * kb - M * gain;
    // Ink runs opposite to light, so the mapping is applied to F - x and its result is
    // complemented again; only the offset changes. Brightness 50 at F = 255 turns offset 0 into
    // -127.5: full ink 255 stays 255, while 100 drops to 22.5.
    if (cmyk)
        offset = F * (1 - gain) - offset;
}

void Adjustment_BrightnessContrast::Apply(const PixelPlane& source, PixelPlane& destination,
                                          const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    const int model = AdjustmentSupport::colorModelOf(source);
    std::uint32_t ids = std::uint32_t(region.channels()) & kColorGroupMask;
    // Channels 10 and 11 leave the set in Lab, but a separate destination still needs their
    // samples, so these are copied over the colour region.
    if (model == 4) {
        ids &= ~((1u << 10) | (1u << 11));
        if (&source != &destination)
            for (int id : {10, 11})
                if (source.hasChannel(id) && destination.hasChannel(id) && !region.colorRegion().isEmpty())
                    destination.getWritableChannel(id)->copyRects(*source.getChannel(id),
                                                                  region.colorRegion().rects(), {0, 0});
    }
    // The count gives each channel an equal share of the progress. It cannot be 0 where it
    // divides, because the loop gets there only for a set bit.
    int n = 0;
    for (int id = 1; id <= 12; ++id)
        n += (ids >> id) & 1;
    Region all;
    for (int id : {1, 13, 14, 15, 16, 17})
        all.unite(region.region(id));
    for (int id = 1; id <= 12; ++id) {
        if (!((ids >> id) & 1))
            continue;
        // The phase begins before the channel checks, so a skipped channel still uses up its
        // share.
        if (progress && !progress->isFlat())
            progress->beginPhase(1.0 / n);
        const DataChannel* s = source.getChannel(id);
        const DataChannel* d = destination.getChannel(id);
        if (!s || !d || s->type() != d->type())
            continue;
        // The operation for the channel's own element type; none for 64-bit float and opaque types.
        const int type = d->type();
        const float F = type == -1 ? 255.f : type == -2 ? 65535.f : 1.f;
        float gain, offset;
        mapping(brightness, contrast, F, model == 3, gain, offset);
        ProcessingPtr op = createBrightnessContrast(type, gain, offset);
        if (!op) {
            // Unchanged, but a separate destination still receives the source.
            if (&source != &destination && !all.isEmpty())
                destination.getWritableChannel(id)->copyRects(*s, all.rects(), {0, 0});
            continue;
        }
        AdjustmentSupport::runOnChannel(*op, source, destination, id, all, progress);
        if (progress && progress->isCancelled())
            return;
    }
}

} // namespace Orvik::Document
