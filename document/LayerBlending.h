#pragma once
// What a layer holds of its blending: the combiner (mode and opacities) and
// the blend-if filter. Layers hold them through shared pointers and replace
// them; the combiner and its compositing live in document/blending.

#include "document/Scriptable.h"
#include "document/blending/LayerCombiner.h"

#include <cstdint>

namespace Orvik::Document {

class LayerCombinerFilter : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerCombinerFilter>;

    LayerCombinerFilter();
    LayerCombinerFilter(const LayerCombinerFilter& o);
    LayerCombinerFilter* Clone() const override;

    // low begin, low end, high begin, high end
    std::uint8_t thisLayer[4] = {0, 0, 255, 255};
    std::uint8_t underlying[4] = {0, 0, 255, 255};
};

// The base of every layer style. The styles themselves live with the
// effects library; the layer only counts them by placement.
class LayerEffect : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerEffect>;
    enum Placement { Behind = 0, OnTop = 1, Both = 2 };

    LayerEffect();
    LayerEffect(const LayerEffect& o);
    LayerEffect* Clone() const override = 0;
    virtual int GetPlacement() const = 0;
    const LayerCombiner::ptr_t& GetCombiner() const { return combiner_; }
    void SetCombiner(const LayerCombiner::ptr_t& c) { combiner_ = c; }

private:
    LayerCombiner::ptr_t combiner_;
};

// The base of every adjustment of an adjustment layer.
class Adjustment : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<Adjustment>;

    Adjustment();
    Adjustment(const Adjustment& o);
    Adjustment* Clone() const override = 0;
    // Whether the adjustment applies to documents of colour model 0 to 5.
    virtual bool IsSupported(int colorModel) const;
    // Restores the default parameters.
    virtual void Reset();
};

} // namespace Orvik::Document
