#pragma once
// Satin: two copies of the layer's alpha moved by opposite offsets, blurred,
// shaped by a contour and painted in one colour through their absolute
// difference (or its complement) on the layer.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectsContour.h"
#include "storage/DataChannel.h"

#include <cstdint>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document {

class Satin : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;
        std::int32_t distance = 25;
        std::int32_t angle = 135;
        std::int32_t size = 25;
        bool invert = false;
        EffectsContour contour;

        EffectParams();
        bool operator==(const EffectParams& o) const;
        // Distance and size at a pyramid level, rounded and not clamped.
        void Scale(float factor);
    };

    Satin() = default;
    Satin(const Satin& o) = default;
    Satin* Clone() const override { return new Satin(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return OnTop; }
    int GetType() const override { return TypeSatin; }
    bool IsEqual(const LayerEffect* other) const override;
    void Scale(float factor) override { params.Scale(factor); }
    void ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels, DataStorage::ChannelRegion& region,
                      float scale = 1.0f) const override;
    IRect GetBounds(const IRect& rect, float scale) const override;
    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                Buffers& buffers) const override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.combiner; }
    LayerCombiner::ptr_t* CombinerRef() override { return &params.combiner; }

    // a <- |a - q| (1 - that with invert) over rect; both float channels of
    // one size. Uniform tile pairs wholly inside rect stay uniform.
    static void ApplyDifference(DataStorage::TileIteratorRW& a, DataStorage::TileIterator& q, bool invert,
                                const IRect& rect, DataStorage::ProgressData* progress);

    EffectParams params;
};

} // namespace Orvik::Document
