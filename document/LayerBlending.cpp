/*
 * Handles the blend-if filter as a value and supplies the defaults that effect and adjustment
 * kinds inherit. The filter compares, copies and saves two ranges of four bytes and leaves the
 * fading itself to Detail::applyBlendIf. The effect defaults draw nothing and reach no further
 * than the rectangle given, so a kind overrides just what differs. Static helpers answer questions
 * by type id, without an effect at hand.
 */
#include "document/LayerBlending.h"

#include "app/SettingsGroup.h"
#include "document/PanelFactories.h"
#include "document/blending/BlendIf.h"
#include "document/effects/EffectMath.h"
#include "storage/Region.h"

#include <cstring>

namespace Orvik::Document {

LayerCombinerFilter::LayerCombinerFilter()
{
    setObjectName(QStringLiteral("LayerCombinerFilter"));
}

LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& o) : Scriptable(o)
{
    for (int i = 0; i < 4; ++i) {
        thisLayer[i] = o.thisLayer[i];
        underlying[i] = o.underlying[i];
    }
}

LayerCombinerFilter* LayerCombinerFilter::Clone() const
{
    return new LayerCombinerFilter(*this);
}

bool LayerCombinerFilter::IsNeutral() const
{
    static const std::uint8_t neutral[4] = {0, 0, 255, 255};
    return std::memcmp(thisLayer, neutral, 4) == 0 && std::memcmp(underlying, neutral, 4) == 0;
}

bool LayerCombinerFilter::operator==(const LayerCombinerFilter& o) const
{
    return std::memcmp(thisLayer, o.thisLayer, 4) == 0 && std::memcmp(underlying, o.underlying, 4) == 0;
}

namespace {

// The byte order is low begin, low end, high begin, high end. saveRanges relies on the same order,
// so the two must change together.
Detail::BlendIfRanges rangesOf(const std::uint8_t v[4])
{
    Detail::BlendIfRanges r;
    r.minBeg = v[0];
    r.minEnd = v[1];
    r.maxBeg = v[2];
    r.maxEnd = v[3];
    return r;
}

void saveRanges(SettingsGroupRW& parent, const QString& name, const std::uint8_t v[4])
{
    SettingsGroupRW sub(parent, name);
    sub.setValue(QStringLiteral("MinBeg"), int(v[0]));
    sub.setValue(QStringLiteral("MinEnd"), int(v[1]));
    sub.setValue(QStringLiteral("MaxBeg"), int(v[2]));
    sub.setValue(QStringLiteral("MaxEnd"), int(v[3]));
}

} // namespace

void LayerCombinerFilter::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW sub(group, QStringLiteral("CombinerFilter"));
    saveRanges(sub, QStringLiteral("ThisLayer"), thisLayer);
    saveRanges(sub, QStringLiteral("UnderlyingLayer"), underlying);
}

// A neutral filter is not skipped here; a caller that wants to save the work asks IsNeutral first.
void LayerCombinerFilter::Apply(DataStorage::DataChannel& alpha, const DataStorage::Region& region,
                                const DataStorage::PixelPlane& layer, const IPoint& layerPos,
                                const DataStorage::PixelPlane& underlyingPlane, const IPoint& underlyingPos,
                                DataStorage::ProgressData*) const
{
    Detail::applyBlendIf(rangesOf(thisLayer), rangesOf(underlying), alpha, region, layer, layerPos, underlyingPlane,
                         underlyingPos);
}

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& o) : Scriptable(o), disabled(o.disabled) {}

// The test for a negative type must come before the cast, which would turn -1 into a huge index. A
// table shorter than the type ids and an empty entry both give null.
BaseAutomationUI* LayerEffect::CreateUI(Layer* layer, int index) const
{
    const auto& makers = panelFactories().effect;
    const int type = GetType();
    if (!layer || type < 0 || std::size_t(type) >= makers.size() || !makers[std::size_t(type)])
        return nullptr;
    return makers[std::size_t(type)](layer, index);
}

void LayerEffect::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("Disabled"), disabled);
}

// false is passed as the default, so a group without the entry leaves the effect enabled.
void LayerEffect::Load(const SettingsGroupRO& group)
{
    disabled = group.value(QStringLiteral("Disabled"), false).toBool();
}

int LayerEffect::GetPosition() const
{
    return NoPosition;
}

// The base has no parameters to compare and does not look at the kind or at null. A kind with
// parameters must override this, or any two of its effects count as equal.
bool LayerEffect::IsEqual(const LayerEffect*) const
{
    return true;
}

bool LayerEffect::LayerKnocksOut() const
{
    return false;
}

void LayerEffect::ExtendRegion(const IRect&, DataStorage::ChannelSet, DataStorage::ChannelRegion&,
                               float) const
{
}

IRect LayerEffect::GetBounds(const IRect& rect, float) const
{
    return rect;
}

void LayerEffect::Render(const DataStorage::ChannelRegion&, const DataStorage::DataChannel&, float,
                         DataStorage::PixelPlane&, IRect&, const std::atomic<int>*, Buffers&) const
{
}

const LayerCombiner::ptr_t& LayerEffect::GetSecondCombiner() const
{
    return nullSlot<LayerCombiner::ptr_t>();
}

// The ranks are the numbers 1 to 12 without repeats, so no two types tie: type 2 has rank 1 and is
// drawn lowest, type 0 has rank 12 and is drawn last. The range check guards the table index.
int LayerEffect::StackingOrder(int type)
{
    // Shadows and glows behind, then the effects on the layer, the emboss family last.
    static const int order[12] = {12, 5, 1, 8, 6, 2, 7, 9, 11, 10, 4, 3};
    return type >= 0 && type < 12 ? order[type] : -1;
}

bool LayerEffect::AllowsMultiple(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 7 || type == 10;
}

// The added 0.5 gives size 0 a reach of 1; size 5 comes to 6.5 and gives 7.
int LayerEffect::BlurRadius(int size)
{
    return EffectMath::roundAway(double(size) * 1.2 + 0.5);
}

Adjustment::Adjustment() = default;

Adjustment::Adjustment(const Adjustment& o) : Scriptable(o) {}

// Model 0 supports nothing, and grey (1) refuses the types listed, which work on colour. Every
// other combination is accepted, so a new type that makes no sense on grey has to be added to the
// list.
bool Adjustment::IsSupported(int colorModel) const
{
    if (colorModel == 0)
        return false;
    if (colorModel == 1) {
        switch (GetType()) {
        case TypeVibranceSaturation:
        case TypeHueSaturation:
        case TypeColorBalance:
        case TypeBlackAndWhite:
        case TypePhotoFilter:
        case TypeSelectiveColor:
        case TypeLUT3D:
            return false;
        default:
            break;
        }
    }
    return true;
}

bool Adjustment::HasEffect() const
{
    return true;
}

bool Adjustment::AffectsAlpha() const
{
    return false;
}

// As with effects, true suits only a kind without parameters; the others must compare their own.
bool Adjustment::IsEqual(const Adjustment&) const
{
    return true;
}

// The arguments are both input and output, and leaving them alone keeps the caller's format.
void Adjustment::GetWorkingFormat(DataStorage::ChannelSet&, int&, DataStorage::ProfileRef&) const {}

} // namespace Orvik::Document
