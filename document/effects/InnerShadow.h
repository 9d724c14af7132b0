#pragma once
// Inner shadow: the layer's alpha moved along the light, choked, blurred,
// inverted, shaped by a contour and painted in one colour on the layer.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectsContour.h"

#include <cstdint>

namespace Orvik::Document {

class InnerShadow : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;
        std::int32_t distance = 10;
        std::int32_t angle = 135;
        std::int32_t choke = 5;
        std::int32_t size = 10;
        EffectsContour contour;

        EffectParams();
        bool operator==(const EffectParams& o) const;
        // Distance and size at a pyramid level.
        void Scale(float factor);
    };

    InnerShadow() = default;
    InnerShadow(const InnerShadow& o) = default;
    InnerShadow* Clone() const override { return new InnerShadow(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return OnTop; }
    int GetType() const override { return TypeInnerShadow; }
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

    EffectParams params;
};

} // namespace Orvik::Document
