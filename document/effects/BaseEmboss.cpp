/*
 * Keeps the settings shared by the three emboss styles: compares, scales and stores them, and
 * works out how far a change spreads. Save and Load work inside a group named by GetName, and Load
 * takes its fallbacks from the virtual DefaultParams, so one body serves all three. GetBounds and
 * ExtendRegion both scale a copy of the settings and pass it through Margin, which keeps the two
 * areas in step. A field added to EffectParams needs a line in the move assignment, the
 * comparison, Save and Load.
 */
#include "document/effects/BaseEmboss.h"

#include "app/SettingsGroup.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "storage/Region.h"

#include <QColor>

#include <algorithm>
#include <utility>

namespace Orvik::Document {

namespace {

bool sameCombiner(const LayerCombiner::ptr_t& a, const LayerCombiner::ptr_t& b)
{
    // Two nulls or one shared object are equal at once; values are compared only when both
    // pointers are set, so a null against a real combiner gives false.
    return a == b || (a && b && *a == *b);
}

// Bevel and scarf: both combiners at 0.8, then their own geometry.
BaseEmboss::EffectParams softened(int position, int size, int angle, int altitude, int depth)
{
    // Fields not set below keep the constructor's defaults, such as smooth 3, border 50 and
    // gradient 15.
    BaseEmboss::EffectParams p;
    p.highlightCombiner.detach()->SetOpacity(0.8f);
    p.shadowCombiner.detach()->SetOpacity(0.8f);
    p.position = position;
    p.size = size;
    p.angle = angle;
    p.altitude = altitude;
    p.depth = depth;
    return p;
}

// Save and Load must agree on this name: with another one Load would find no combiner keys there
// and give the shadow the highlight's settings.
const QString kShadowGroup = QStringLiteral("Shadow");

} // namespace

// Both combiners are allocated here, which lets softened write through them without a null test.
BaseEmboss::EffectParams::EffectParams()
    : highlightCombiner(new LayerCombiner), shadowCombiner(new LayerCombiner), highlightColor(QColor(255, 255, 255)),
      shadowColor(QColor(0, 0, 0))
{
}

BaseEmboss::EffectParams& BaseEmboss::EffectParams::operator=(EffectParams&& o) noexcept
{
    // Without this test a self-assignment would reach the clear calls below and lose the contour's
    // points.
    if (this == &o)
        return *this;
    // Copied rather than moved, so the source keeps its combiners.
    highlightCombiner = o.highlightCombiner;
    shadowCombiner = o.shadowCombiner;
    highlightColor = o.highlightColor;
    shadowColor = o.shadowColor;
    isUp = o.isUp;
    size = o.size;
    smooth = o.smooth;
    angle = o.angle;
    altitude = o.altitude;
    depth = o.depth;
    border = o.border;
    position = o.position;
    gradient = o.gradient;
    contour.Name.swap(o.contour.Name);
    contour.Points = std::move(o.contour.Points);
    contour.Smooth = std::move(o.contour.Smooth);
    // A moved-from container may hold anything valid; clearing makes the source's lists certainly
    // empty.
    o.contour.Points.clear();
    o.contour.Smooth.clear();
    contour.Antialias = o.contour.Antialias;
    contour.Noise = o.contour.Noise;
    return *this;
}

bool BaseEmboss::EffectParams::operator==(const EffectParams& o) const
{
    // Combiners are compared by value, so a detached copy that was not changed still counts as
    // equal.
    return sameCombiner(highlightCombiner, o.highlightCombiner) && sameCombiner(shadowCombiner, o.shadowCombiner) &&
           highlightColor.isEqual(o.highlightColor, false) && shadowColor.isEqual(o.shadowColor, false) &&
           isUp == o.isUp && size == o.size && smooth == o.smooth && angle == o.angle && altitude == o.altitude &&
           depth == o.depth && border == o.border && position == o.position && gradient == o.gradient &&
           contour == o.contour;
}

// Only the two lengths follow the pyramid level; angles, depth and the other settings stay as
// stored.
void BaseEmboss::EffectParams::Scale(float factor)
{
    size = EffectMath::scaled(size, factor, 1, 250);
    smooth = EffectMath::scaled(smooth, factor, 0, 50);
}

// Smooth counts twice, the second time held to 2..15. The defaults, size 8 and smooth 3, give 8 +
// 3 + 3 + 1 = 15; smooth 0 still adds 2, giving 11; the largest values, 250 and 50, give 316.
int BaseEmboss::Margin(int size, int smooth)
{
    return size + smooth + std::clamp(smooth, 2, 15) + 1;
}

BaseEmboss::BaseEmboss() = default;

// The copy shares the combiners and colour profiles; a writer detaches.
BaseEmboss::BaseEmboss(const BaseEmboss& o) : LayerEffect(o), params(o.params) {}

BaseEmboss::EffectParams BaseEmboss::DefaultParams() const
{
    return EffectParams();
}

BaseEmboss::EffectParams Bevel::DefaultParams() const
{
    // The order is position, size, angle, altitude, depth; all are plain ints, so a swapped pair
    // would still compile.
    return softened(Inside, 10, 135, 20, 30);
}

BaseEmboss::EffectParams Scarf::DefaultParams() const
{
    return softened(Outside, 10, 135, 30, 50);
}

bool BaseEmboss::IsEqual(const LayerEffect* other) const
{
    // The cast gives null for a null pointer or an effect outside this family, and the answer is
    // then false.
    const auto* o = qobject_cast<const BaseEmboss*>(other);
    return o && params == o->params;
}

void BaseEmboss::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, GetName());
    LayerEffect::Save(g);
    // Both combiners write "Combiner": the shadow's goes one group down so
    // that it does not overwrite the highlight's.
    if (params.highlightCombiner)
        params.highlightCombiner->Save(g);
    if (params.shadowCombiner) {
        SettingsGroupRW shadow(g, kShadowGroup);
        params.shadowCombiner->Save(shadow);
    }
    DataStorage::ColorExchange::write(g, "HighlightColor", params.highlightColor);
    DataStorage::ColorExchange::write(g, "ShadowColor", params.shadowColor);
    g.setValue(QStringLiteral("isUp"), params.isUp);
    g.setValue(QStringLiteral("Size"), params.size);
    g.setValue(QStringLiteral("Smooth"), params.smooth);
    g.setValue(QStringLiteral("Angle"), params.angle);
    g.setValue(QStringLiteral("Altitude"), params.altitude);
    g.setValue(QStringLiteral("Depth"), params.depth);
    g.setValue(QStringLiteral("Border"), params.border);
    g.setValue(QStringLiteral("Position"), params.position);
    g.setValue(QStringLiteral("Gradient"), params.gradient);
    params.contour.Save(g);
}

void BaseEmboss::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, GetName());
    LayerEffect::Load(g);
    if (!params.highlightCombiner)
        params.highlightCombiner.reset(new LayerCombiner);
    if (!params.shadowCombiner)
        params.shadowCombiner.reset(new LayerCombiner);
    // Detached first because a copied effect shares its combiners: loading in place would change
    // the other copy as well.
    params.highlightCombiner.detach()->Load(g);
    // A group with a single "Combiner" (older files) gives it to both.
    const SettingsGroupRO shadow(g, kShadowGroup);
    // One of these keys is enough to show that the shadow has stored settings of its own.
    const bool ownShadow = shadow.contains(QStringLiteral("Combiner/Mode")) ||
                           shadow.contains(QStringLiteral("Combiner/OpacityCoeff")) ||
                           shadow.contains(QStringLiteral("Combiner/FillOpacity"));
    params.shadowCombiner.detach()->Load(ownShadow ? shadow : g);

    // The call is virtual, so a missing Size becomes 10 for a bevel or scarf and 8 for an emboss.
    const EffectParams d = DefaultParams();
    params.highlightColor = DataStorage::ColorExchange::read(g, "HighlightColor", d.highlightColor);
    params.shadowColor = DataStorage::ColorExchange::read(g, "ShadowColor", d.shadowColor);
    // A separate percentage, when present, overrides the opacity just loaded with the combiner, so
    // it has to be read after it: 75 becomes 0.75.
    if (g.contains(QStringLiteral("HighlightOpacity")))
        params.highlightCombiner.detach()->SetOpacity(
            float(g.value(QStringLiteral("HighlightOpacity"), 100).toInt()) / 100.0f);
    if (g.contains(QStringLiteral("ShadowOpacity")))
        params.shadowCombiner.detach()->SetOpacity(float(g.value(QStringLiteral("ShadowOpacity"), 100).toInt()) /
                                                   100.0f);
    params.isUp = g.value(QStringLiteral("isUp"), d.isUp).toBool();
    // Level 0 draws the stored values: a size below 1 leaves the relief no
    // band, a huge one costs its square per edge pixel. The ranges of Scale.
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 1, 250);
    params.smooth = std::clamp(g.value(QStringLiteral("Smooth"), d.smooth).toInt(), 0, 50);
    params.angle = g.value(QStringLiteral("Angle"), d.angle).toInt();
    params.altitude = g.value(QStringLiteral("Altitude"), d.altitude).toInt();
    params.depth = g.value(QStringLiteral("Depth"), d.depth).toInt();
    params.border = g.value(QStringLiteral("Border"), d.border).toInt();
    params.position = g.value(QStringLiteral("Position"), d.position).toInt();
    params.gradient = g.value(QStringLiteral("Gradient"), d.gradient).toInt();
    params.contour.Load(g);
    // Comes last so that it works on the values just loaded.
    replaceNonFinite(*this);
}

IRect BaseEmboss::GetBounds(const IRect& rect, float scale) const
{
    // Scaled on a copy, as params must keep the level 0 values. At scale 1 they are used as
    // stored, without the limits of Scale.
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    // With the default settings at scale 1, a rectangle from 0 to 100 grows to run from -15 to
    // 115.
    const int M = Margin(p.size, p.smooth);
    return {rect.left - M, rect.top - M, rect.right + M, rect.bottom + M};
}

void BaseEmboss::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                              DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    // A changed pixel affects the relief up to the margin away, so the whole dirty region grows by
    // it and is then cut to clip. The result is added to what the region already holds, for the
    // given channels only.
    DataStorage::Region E = EffectSteps::grown(region.totalRegion(), Margin(p.size, p.smooth));
    E.clip(clip);
    if (!E.isEmpty())
        region.addRegion(channels, E);
}

} // namespace Orvik::Document
