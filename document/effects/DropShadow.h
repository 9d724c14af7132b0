/*
 * Declares a shadow effect that sits behind its layer and is described by a light angle, a
 * distance, a size and a spread. Scale changes only the lengths in pixels. Render, ExtendRegion
 * and GetBounds take a scale of their own and leave the stored parameters alone.
 */
#pragma once
// Drop shadow: the layer's alpha moved away from the light, spread,
// blurred, shaped by a contour and painted in one colour behind the layer.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectsContour.h"

#include <cstdint>

namespace Orvik::Document {

class DropShadow : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;
        std::int32_t distance = 15;
        // Degrees. At 135 the shadow falls to the right and down.
        std::int32_t angle = 135;
        // Percentage of size that widens the shape before the blur takes the rest: 5 of size 20 is
        // 1 pixel, leaving 19 to blur.
        std::int32_t spread = 5;
        std::int32_t size = 20;
        // Not read by Render; it is only reported through LayerKnocksOut.
        bool layerKnocks = true;
        EffectsContour contour;

        EffectParams();
        bool operator==(const EffectParams& o) const;
        // Distance and size at a pyramid level.
        void Scale(float factor);
    };

    DropShadow() = default;
    DropShadow(const DropShadow& o) = default;
    DropShadow* Clone() const override { return new DropShadow(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return Behind; }
    int GetType() const override { return TypeDropShadow; }
    bool IsEqual(const LayerEffect* other) const override;
    void Scale(float factor) override { params.Scale(factor); }
    bool LayerKnocksOut() const override { return params.layerKnocks; }
    void ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels, DataStorage::ChannelRegion& region,
                      float scale = 1.0f) const override;
    IRect GetBounds(const IRect& rect, float scale) const override;
    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                Buffers& buffers) const override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.combiner; }
    // The pointer may be shared with a clone, so detach it before changing the combiner.
    LayerCombiner::ptr_t* CombinerRef() override { return &params.combiner; }

    EffectParams params;
};

} // namespace Orvik::Document
