/*
 * Fills the changed part of a layer's area with one flat colour. Render converts the colour once
 * into a single pixel of the target's format, sets the entries other than colour to full strength,
 * and hands that pixel to a region fill. Layer alpha and scale play no part in it. Save and Load
 * keep the colour and the combiner in one settings group.
 */
#include "document/effects/ColorOverlay.h"

#include "app/SettingsGroup.h"
#include "color/Profile.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectSteps.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QColor>

#include <cstring>
#include <vector>

namespace Orvik::Document {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;

ColorOverlay::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(255, 0, 0)) {}

bool ColorOverlay::EffectParams::operator==(const EffectParams& o) const
{
    // Two nulls match, and a null never matches a real combiner; otherwise the values decide.
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false);
}

bool ColorOverlay::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const ColorOverlay*>(other);
    return o && params == o->params;
}

void ColorOverlay::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("ColorOverlay"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "OverlayColor", params.colour);
}

void ColorOverlay::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("ColorOverlay"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    // Detached so that loading does not alter a combiner shared with another copy.
    params.combiner.detach()->Load(g);
    // A missing colour falls back to the default red, not to the colour held before.
    params.colour = DataStorage::ColorExchange::read(g, "OverlayColor", EffectParams().colour);
    replaceNonFinite(*this);
}

void ColorOverlay::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel&, float,
                          DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>*, Buffers&) const
{
    if (area.isEmpty() || dirty.channels().isEmpty())
        return;
    // Cut to the area so that nothing outside it is written.
    const DataStorage::Region U = dirty.totalRegion().clipped(area);
    if (U.isEmpty())
        return;
    // The format covers all the target's channels, though the fill may write fewer.
    const PixelFormat F = target.getPixelFormat(ChannelSet(DataStorage::kAllChannelsMask));
    if (F.count() == 0)
        return;
    std::vector<std::uint8_t> pixel(std::size_t(F.pixelSize()) + 16);
    const DataStorage::ProfileRef ref = target.profile();
    // Null when the target's profile is absent or of another class.
    CMM::cProfile::ptr_t profile(dynamic_cast<CMM::cProfile*>(ref.data()));
    params.colour.getValues(F, profile, pixel.data(), DataStorage::XFormOptions{});
    // Everything but colour is drawn at full strength.
    for (int i = 0; i < F.count(); ++i) {
        const PixelFormat::Entry& e = F.entry(i);
        // Entries up to id 12 keep the converted colour; from 13 on they get their type's maximum:
        // 255, 65535 or 1.0.
        if (e.id <= 12)
            continue;
        std::uint8_t* p = pixel.data() + F.offset(i);
        if (e.type == DataStorage::kTypeUInt8) {
            *p = 255;
        } else if (e.type == DataStorage::kTypeUInt16) {
            const std::uint16_t m = 65535;
            // Copied bytewise because an offset into a byte buffer need not be aligned for the
            // wider types.
            std::memcpy(p, &m, 2);
        } else if (e.type == DataStorage::kTypeFloat) {
            const float m = 1.0f;
            std::memcpy(p, &m, 4);
        }
    }
    // Only the dirty channels are written, although the pixel carries a value for each entry of F.
    target.fillRegion(DataStorage::ChannelRegion(U, dirty.channels()), pixel.data(), F);
}

} // namespace Orvik::Document
