/*
 * Declares a layer effect set up by a combiner and a colour alone. None of its parameters is a
 * length in pixels, so Scale has nothing to change at a pyramid level. Copies made through Clone
 * share the combiner with the original.
 */
#pragma once
// Colour overlay: one colour with full coverage over the layer's own
// pixels, blended with the style's combiner.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"

namespace Orvik::Document {

class ColorOverlay : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;

        EffectParams();
        bool operator==(const EffectParams& o) const;
    };

    ColorOverlay() = default;
    ColorOverlay(const ColorOverlay& o) = default;
    // The copy takes over the combiner pointer, so both effects point at one combiner until one of
    // them detaches it.
    ColorOverlay* Clone() const override { return new ColorOverlay(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return OnTop; }
    int GetType() const override { return TypeColorOverlay; }
    bool IsEqual(const LayerEffect* other) const override;
    void Scale(float) override {}
    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                Buffers& buffers) const override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.combiner; }
    // Gives access to the pointer itself. Detach before changing the combiner through it, or
    // clones that share it change too.
    LayerCombiner::ptr_t* CombinerRef() override { return &params.combiner; }

    EffectParams params;
};

} // namespace Orvik::Document
