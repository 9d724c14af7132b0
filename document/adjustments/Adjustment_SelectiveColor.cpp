/*
 * Carries a table of four ink amounts per colour range plus one relative flag between the settings
 * and the pixel routine. Save and Load open a subgroup and hand over to writeParams and
 * readParams, which work directly in the group they get. GetWorkingFormat moves a full Lab set to
 * RGB beforehand, and Apply then passes the planes and params to applySelectiveColor, which does
 * all the pixel work.
 */
#include "document/adjustments/Adjustment_SelectiveColor.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "storage/ColorHandles.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;

namespace {
const char* const kInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};
}

Adjustment_SelectiveColor::Adjustment_SelectiveColor()
{
    setObjectName(QStringLiteral("SelectiveColor"));
}

Adjustment_SelectiveColor::Adjustment_SelectiveColor(const Adjustment_SelectiveColor& o)
    : Adjustment(o), params(o.params)
{
}

Adjustment_SelectiveColor* Adjustment_SelectiveColor::Clone() const
{
    return new Adjustment_SelectiveColor(*this);
}

void Adjustment_SelectiveColor::readParams(Params& params, const SettingsGroupRO& group)
{
    // This exact key spelling is shared with writeParams; changing it in one place only would make
    // stored flags read back as the default true.
    params.relative = group.value(QStringLiteral("Realtive"), true).toBool();
    for (int r = 0; r < Params::kRangeCount; ++r) {
        const SettingsGroupRO g(group, QLatin1String(kSelectiveColorRangeNames[r]));
        for (int c = 0; c < 4; ++c) {
            const float v = g.value(QLatin1String(kInks[c]), 0.f).toFloat();
            params.ranges[std::size_t(r)][std::size_t(c)] = std::isnan(v) ? 0.f : v;
        }
    }
}

void Adjustment_SelectiveColor::writeParams(const Params& params, SettingsGroupRW& group)
{
    group.setValue(QStringLiteral("Realtive"), params.relative);
    for (int r = 0; r < Params::kRangeCount; ++r) {
        SettingsGroupRW g(group, QLatin1String(kSelectiveColorRangeNames[r]));
        for (int c = 0; c < 4; ++c)
            g.setValue(QLatin1String(kInks[c]),
                       QString::number(double(params.ranges[std::size_t(r)][std::size_t(c)]), 'g', 6));
    }
}

void Adjustment_SelectiveColor::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("SelectiveColor"));
    writeParams(params, g);
}

void Adjustment_SelectiveColor::Load(const SettingsGroupRO& group)
{
    readParams(params, SettingsGroupRO(group, QStringLiteral("SelectiveColor")));
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_SelectiveColor::Reset()
{
    params = Params();
}

bool Adjustment_SelectiveColor::IsEqual(const Adjustment& other) const
{
    // The cast is unchecked, so other must already be known to be of this same type.
    return params == static_cast<const Adjustment_SelectiveColor&>(other).params;
}

void Adjustment_SelectiveColor::GetWorkingFormat(ChannelSet& channels, int&, ProfileRef& profile) const
{
    std::uint32_t set = std::uint32_t(channels) & ~(1u << 13);
    constexpr std::uint32_t lab = (1u << 9) | (1u << 10) | (1u << 11);
    // Only a set holding all three Lab bits is changed: 0xE00 becomes 0x1C, the RGB bits 2 to 4. A
    // single Lab channel keeps its bits and its profile.
    if ((set & kColorGroupMask) == lab) {
        set = (1u << 2) | (1u << 3) | (1u << 4);
        // The incoming profile belonged to the Lab planes, so it must not stay attached to RGB.
        profile.reset();
    }
    channels = ChannelSet(set);
}

void Adjustment_SelectiveColor::Apply(const PixelPlane& source, PixelPlane& destination,
                                      const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applySelectiveColor(source, destination, params, region.colorRegion(), progress);
}

} // namespace Orvik::Document
