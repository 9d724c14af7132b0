#pragma once
// Colour stroke: a band of one colour along the edge of the layer's shape,
// inside, centred on or outside the edge, optionally softened. The band's
// alpha comes from the kernels in StrokeKernel.h, one per element type.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"

#include <cstdint>

namespace Orvik::Document {

class ColorStroke : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t combiner;
        DataStorage::ColorExchange colour;
        std::int32_t size = 3;
        std::int32_t smooth = 0;
        std::int32_t position = Centre;
        // A fourth value the native format carries; the drawing does not read it.
        std::int32_t fourth = 1;

        EffectParams();
        bool operator==(const EffectParams& o) const;
        // Size 1..250 and smooth 0..50 at a pyramid level.
        void Scale(float factor);
    };

    // How far the band reaches from the edge, and the margin every work
    // area is grown by (reach + smooth + 2).
    static int Reach(int size, int position);
    static int Margin(int size, int smooth, int position);

    ColorStroke() = default;
    ColorStroke(const ColorStroke& o) = default;
    ColorStroke* Clone() const override { return new ColorStroke(*this); }
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return OnTop; }
    int GetType() const override { return TypeColorStroke; }
    int GetPosition() const override { return params.position; }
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
