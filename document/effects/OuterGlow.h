#pragma once
// Outer glow: the layer's alpha spread, blurred, stretched by a range,
// shaped by a contour and painted in one colour behind the layer.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectsContour.h"

#include <cstdint>

namespace Orvik::Document {

class OuterGlow : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;
        std::int32_t spread = 0;
        std::int32_t range = 50;
        std::int32_t size = 7;
        EffectsContour contour;

        EffectParams();
        bool operator==(const EffectParams& o) const;
        // Size at a pyramid level.
        void Scale(float factor);
    };

    OuterGlow() = default;
    OuterGlow(const OuterGlow& o) = default;
    OuterGlow* Clone() const override { return new OuterGlow(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return Behind; }
    int GetType() const override { return TypeOuterGlow; }
    bool IsEqual(const LayerEffect* other) const override;
    void Scale(float factor) override { params.Scale(factor); }
    bool LayerKnocksOut() const override { return true; }
    void ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels, DataStorage::ChannelRegion& region,
                      float scale = 1.0f) const override;
    IRect GetBounds(const IRect& rect, float scale) const override;
    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                Buffers& buffers) const override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.combiner; }
    LayerCombiner::ptr_t* CombinerRef() override { return &params.combiner; }

    EffectParams params;
};

} // namespace Orvik::Document
