#pragma once
// The emboss family of layer styles (bevel, emboss, scarf): a relief along
// the edge of the layer's shape lit from one direction, drawn as a
// highlight part and a shadow part, each with its own colour and combiner.
// The kinds differ only in id, name (their settings group) and defaults.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectsContour.h"

#include <QString>

#include <cstdint>

namespace Orvik::Document {

class BaseEmboss : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        LayerCombiner::ptr_t highlightCombiner;
        LayerCombiner::ptr_t shadowCombiner;
        DataStorage::ColorExchange highlightColor;
        DataStorage::ColorExchange shadowColor;
        bool isUp = true;
        std::int32_t size = 8;
        std::int32_t smooth = 3;
        std::int32_t angle = 35;
        std::int32_t altitude = 6;
        std::int32_t depth = 29;
        std::int32_t border = 50;
        std::int32_t position = LayerEffect::Centre;
        std::int32_t gradient = 15;
        // Kept and saved; the drawing does not apply it.
        EffectsContour contour;

        // The base (Emboss) defaults.
        EffectParams();
        EffectParams(const EffectParams&) = default;
        EffectParams& operator=(const EffectParams&) = default;
        // The combiners and colours are shared, the integers copied; the
        // contour's name is exchanged and its points pass over, leaving the
        // source's empty.
        EffectParams& operator=(EffectParams&& o) noexcept;
        bool operator==(const EffectParams& o) const;
        // Size 1..250 and smooth 0..50 at a pyramid level.
        void Scale(float factor);
    };

    // How far the drawing reads and writes around a changed area.
    static int Margin(int size, int smooth);

    BaseEmboss();
    BaseEmboss(const BaseEmboss& o);

    // "Bevel", "Emboss" or "Scarf".
    virtual QString GetName() const = 0;
    // The kind's defaults.
    virtual EffectParams DefaultParams() const;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    int GetPlacement() const override { return Both; }
    int GetPosition() const override { return params.position; }
    bool IsEqual(const LayerEffect* other) const override;
    void Scale(float factor) override { params.Scale(factor); }
    void ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels, DataStorage::ChannelRegion& region,
                      float scale = 1.0f) const override;
    IRect GetBounds(const IRect& rect, float scale) const override;
    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                Buffers& buffers) const override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.highlightCombiner; }
    LayerCombiner::ptr_t* CombinerRef() override { return &params.highlightCombiner; }
    // The shadow's combiner; the highlight's is the style's own.
    const LayerCombiner::ptr_t& GetSecondCombiner() const override { return params.shadowCombiner; }

    EffectParams params;
};

class Bevel : public BaseEmboss {
    Q_OBJECT
public:
    Bevel() { params = Bevel::DefaultParams(); }
    Bevel(const Bevel& o) = default;
    Bevel* Clone() const override { return new Bevel(*this); }
    QString GetName() const override { return QStringLiteral("Bevel"); }
    int GetType() const override { return TypeBevel; }
    EffectParams DefaultParams() const override;
};

class Emboss : public BaseEmboss {
    Q_OBJECT
public:
    Emboss() = default;
    Emboss(const Emboss& o) = default;
    Emboss* Clone() const override { return new Emboss(*this); }
    QString GetName() const override { return QStringLiteral("Emboss"); }
    int GetType() const override { return TypeEmboss; }
};

class Scarf : public BaseEmboss {
    Q_OBJECT
public:
    Scarf() { params = Scarf::DefaultParams(); }
    Scarf(const Scarf& o) = default;
    Scarf* Clone() const override { return new Scarf(*this); }
    QString GetName() const override { return QStringLiteral("Scarf"); }
    int GetType() const override { return TypeScarf; }
    EffectParams DefaultParams() const override;
};

} // namespace Orvik::Document
