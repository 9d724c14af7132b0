/*
 * Holds exposure, offset and gamma and passes them to applyExposure, which does the pixel work
 * over the colour region. GetWorkingFormat asks for RGB when the channels are neither grey alone
 * nor full RGB; Apply itself converts nothing. Load does not read the three reference colours,
 * while Reset restores them with the rest.
 */
#include "document/adjustments/Adjustment_Exposure.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "storage/ColorHandles.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;

Adjustment_Exposure::Adjustment_Exposure()
{
    setObjectName(QStringLiteral("Exposure"));
}

Adjustment_Exposure::Adjustment_Exposure(const Adjustment_Exposure& o) : Adjustment(o), params(o.params) {}

Adjustment_Exposure* Adjustment_Exposure::Clone() const
{
    return new Adjustment_Exposure(*this);
}

void Adjustment_Exposure::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Exposure"));
    g.setValue(QStringLiteral("exposition"), params.exposure);
    g.setValue(QStringLiteral("offset"), params.offset);
    g.setValue(QStringLiteral("gamma"), params.gamma);
}

void Adjustment_Exposure::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("Exposure"));
    params.exposure = g.value(QStringLiteral("exposition"), 0.f).toFloat();
    params.offset = g.value(QStringLiteral("offset"), 0.f).toFloat();
    params.gamma = g.value(QStringLiteral("gamma"), 1.f).toFloat();
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_Exposure::Reset()
{
    params = Params();
}

bool Adjustment_Exposure::IsEqual(const Adjustment& other) const
{
    const Params& o = static_cast<const Adjustment_Exposure&>(other).params;
    // The tolerance lets values such as 0.5 and 0.5000005 count as equal. The reference colours
    // are compared too, although Save does not write them, so an object and its reloaded copy can
    // differ.
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f; };
    return near(params.exposure, o.exposure) && near(params.offset, o.offset) &&
           near(params.gamma, o.gamma) && params.blackPoint == o.blackPoint &&
           params.greyPoint == o.greyPoint && params.whitePoint == o.whitePoint;
}

void Adjustment_Exposure::GetWorkingFormat(ChannelSet& channels, int&, ProfileRef& profile) const
{
    const std::uint32_t color = std::uint32_t(channels) & kColorGroupMask;
    constexpr std::uint32_t rgb = (1u << 2) | (1u << 3) | (1u << 4);
    // Any other colour set, even part of RGB, is replaced by full RGB, and bit 13 is carried over
    // if it was set. The profile is dropped along with the channels it came with; the element type
    // is left alone.
    if (color == (1u << 1) || color == rgb)
        return;
    channels = ChannelSet(rgb | (std::uint32_t(channels) & (1u << 13)));
    profile.reset();
}

void Adjustment_Exposure::Apply(const PixelPlane& source, PixelPlane& destination,
                                const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applyExposure(source, destination, params.processing(), region.colorRegion(), progress);
}

} // namespace Orvik::Document
