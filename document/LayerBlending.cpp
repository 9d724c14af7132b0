#include "document/LayerBlending.h"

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

void LayerCombinerFilter::Apply(DataStorage::DataChannel&, const DataStorage::Region&,
                                const DataStorage::PixelPlane&, const DataStorage::PixelPlane&) const
{
}

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& o) : Scriptable(o), combiner_(o.combiner_) {}

int LayerEffect::GetType() const
{
    return TypeDropShadow;
}

int LayerEffect::GetPosition() const
{
    return NoPosition;
}

bool LayerEffect::IsEqual(const LayerEffect& other) const
{
    if (GetType() != other.GetType() || GetPlacement() != other.GetPlacement())
        return false;
    const LayerCombiner* a = combiner_.get();
    const LayerCombiner* b = other.combiner_.get();
    return a == b || (a && b && *a == *b);
}

bool LayerEffect::LayerKnocksOut() const
{
    return false;
}

void LayerEffect::ExtendRegion(const IRect&, DataStorage::ChannelSet, DataStorage::ChannelRegion&) const {}

IRect LayerEffect::GetBounds(const IRect&, double) const
{
    return {};
}

void LayerEffect::Render(const DataStorage::ChannelRegion&, const DataStorage::DataChannel*, double,
                         DataStorage::PixelPlane&, const IRect&, const std::atomic<int>*) const
{
}

const LayerCombiner::ptr_t& LayerEffect::GetSecondCombiner() const
{
    return nullSlot<LayerCombiner::ptr_t>();
}

int LayerEffect::StackingOrder(int type)
{
    // Shadows first, then glows, overlays, bevels and strokes by type id.
    return type;
}

Adjustment::Adjustment() = default;

Adjustment::Adjustment(const Adjustment& o) : Scriptable(o) {}

bool Adjustment::IsSupported(int) const
{
    return true;
}

void Adjustment::Reset() {}

bool Adjustment::AffectsAlpha() const
{
    return false;
}

bool Adjustment::HasEffect() const
{
    return true;
}

bool Adjustment::IsEqual(const Adjustment& other) const
{
    return &other == this;
}

void Adjustment::GetWorkingFormat(DataStorage::ChannelSet&, int&, DataStorage::ProfileRef&) const {}

void Adjustment::Apply(const DataStorage::PixelPlane&, DataStorage::PixelPlane&,
                       const DataStorage::ChannelRegion&, int, DataStorage::ProgressData*) const
{
}

} // namespace Orvik::Document
