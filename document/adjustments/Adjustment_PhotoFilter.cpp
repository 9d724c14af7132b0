/*
 * Holds the settings of a colour filter, moves them to and from a settings group, and hands them
 * to applyPhotoFilter, which does the pixel work. Apply packs a new parameter record on each call,
 * so a changed setting takes effect at the next one. Load and Reset repeat the defaults of the
 * member initialisers, and these must be kept in step.
 */
#include "document/adjustments/Adjustment_PhotoFilter.h"

#include "app/SettingsGroup.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Orvik::Document {

using namespace DataStorage;

Adjustment_PhotoFilter::Adjustment_PhotoFilter()
{
    setObjectName(QStringLiteral("PhotoFilter"));
}

// Members are listed by hand, so a new setting must be added here too, or clones would silently
// fall back to its default.
Adjustment_PhotoFilter::Adjustment_PhotoFilter(const Adjustment_PhotoFilter& o)
    : Adjustment(o), density(o.density), color(o.color), useFilter(o.useFilter), filterIndex(o.filterIndex),
      preserveLuminosity(o.preserveLuminosity)
{
}

Adjustment_PhotoFilter* Adjustment_PhotoFilter::Clone() const
{
    return new Adjustment_PhotoFilter(*this);
}

void Adjustment_PhotoFilter::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("PhotoFilter"));
    // Several stored keys differ from the member names: coef_lightness holds the density and
    // filterColor the filter index. Load uses the same strings, so they must change together.
    g.setValue(QStringLiteral("coef_lightness"), density);
    g.setValue(QStringLiteral("color1"), colorToString(color));
    g.setValue(QStringLiteral("filterColor"), filterIndex);
    g.setValue(QStringLiteral("preserve_luminosity"), preserveLuminosity);
    g.setValue(QStringLiteral("_IsFilter"), useFilter);
}

void Adjustment_PhotoFilter::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("PhotoFilter"));
    density = g.value(QStringLiteral("coef_lightness"), 50).toInt();
    const QString text = g.value(QStringLiteral("color1")).toString();
    // A missing or empty colour gives mid grey, as in Reset; only other text is parsed.
    color = text.isEmpty() ? QColor(128, 128, 128) : colorFromString(text);
    filterIndex = g.value(QStringLiteral("filterColor"), 0).toInt();
    preserveLuminosity = g.value(QStringLiteral("preserve_luminosity"), false).toBool();
    useFilter = g.value(QStringLiteral("_IsFilter"), true).toBool();
}

void Adjustment_PhotoFilter::Reset()
{
    density = 50;
    color = QColor(128, 128, 128);
    useFilter = true;
    filterIndex = 0;
    preserveLuminosity = false;
}

bool Adjustment_PhotoFilter::IsEqual(const Adjustment& other) const
{
    // Unchecked cast: other must be an Adjustment_PhotoFilter.
    const auto& o = static_cast<const Adjustment_PhotoFilter&>(other);
    return useFilter == o.useFilter && density == o.density && color == o.color &&
           filterIndex == o.filterIndex && preserveLuminosity == o.preserveLuminosity;
}

Adjustment_PhotoFilter::Params Adjustment_PhotoFilter::params() const
{
    Params p;
    p.density = density;
    // QColor reports components as 0 to 255, so narrowing to eight bits loses nothing.
    p.red = std::uint8_t(color.red());
    p.green = std::uint8_t(color.green());
    p.blue = std::uint8_t(color.blue());
    p.isFilter = useFilter;
    p.filterColor = filterIndex;
    p.preserveLuminosity = preserveLuminosity;
    return p;
}

void Adjustment_PhotoFilter::Apply(const PixelPlane& source, PixelPlane& destination,
                                   const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    applyPhotoFilter(source, destination, params(), region.colorRegion(), progress);
}

} // namespace Orvik::Document
