#pragma once
// The emboss family of layer styles (bevel, emboss, scarf): what the
// document needs of them before the effects library draws them, namely
// their parameters, identity, copies and the two combiners the scene graph
// asks for.

#include "color/ColorExchange.h"
#include "document/LayerBlending.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Orvik::Document {

class BaseEmboss : public LayerEffect {
    Q_OBJECT
public:
    // A contour: the curve the light falls off along.
    struct sContour {
        QString name;
        std::vector<float> points; // control points as x, y pairs
        std::vector<float> table;  // the sampled curve
        bool antiAliased = false;
        bool inverted = false;
    };

    struct EffectParams {
        LayerCombiner::ptr_t highlightCombiner;
        LayerCombiner::ptr_t shadowCombiner;
        DataStorage::ColorExchange highlightColor;
        DataStorage::ColorExchange shadowColor;
        std::int32_t isUp = 1;
        std::int32_t style = 0;
        std::int32_t technique = 0;
        std::int32_t size = 5;
        std::int32_t smooth = 0;
        std::int32_t angle = 120;
        std::int32_t altitude = 30;
        std::int32_t depth = 100;
        std::int32_t border = 0;
        std::int32_t position = LayerEffect::Outside;
        sContour contour;
        std::int32_t range = 50;
        std::int32_t useGlobalLight = 1;

        EffectParams() = default;
        EffectParams(const EffectParams&) = default;
        EffectParams& operator=(const EffectParams&) = default;
        // The combiners and colours are shared, the integers copied; the
        // contour's name and tables pass over and leave the source's empty.
        EffectParams& operator=(EffectParams&& o) noexcept;
    };

    BaseEmboss();
    BaseEmboss(const BaseEmboss& o);

    // "Bevel", "Emboss" or "Scarf".
    virtual QString GetName() const = 0;
    int GetPlacement() const override { return Both; }
    int GetPosition() const override { return params.position; }
    void Scale(float factor) override;
    LayerCombiner::ptr_t GetCombiner() const override { return params.highlightCombiner; }
    LayerCombiner::ptr_t* CombinerRef() override { return &params.highlightCombiner; }
    // The shadow's combiner; the highlight's is the style's own.
    const LayerCombiner::ptr_t& GetSecondCombiner() const override { return params.shadowCombiner; }

    EffectParams params;
};

class Bevel : public BaseEmboss {
    Q_OBJECT
public:
    Bevel() = default;
    Bevel(const Bevel& o) = default;
    Bevel* Clone() const override { return new Bevel(*this); }
    QString GetName() const override { return QStringLiteral("Bevel"); }
    int GetType() const override { return TypeBevel; }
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
    Scarf() = default;
    Scarf(const Scarf& o) = default;
    Scarf* Clone() const override { return new Scarf(*this); }
    QString GetName() const override { return QStringLiteral("Scarf"); }
    int GetType() const override { return TypeScarf; }
};

} // namespace Orvik::Document
