#pragma once
// The property panels as the document model reaches them: a table of
// makers filled by the panel library (registerPanelFactories), so that an
// object's CreateUI can hand out its panel without this layer knowing any
// widget. An unfilled entry makes no panel.

#include <array>

namespace Orvik::Document {

class AdjustLayer;
class BaseAutomationUI;
class Layer;

struct PanelFactories {
    using AdjustmentMaker = BaseAutomationUI* (*)(AdjustLayer* layer);
    // By adjustment type id (Adjustment::Type).
    std::array<AdjustmentMaker, 16> adjustment{};
    // A layer effect's panel, given its layer and its index in the
    // layer's effect list; by effect type id (LayerEffect::Type).
    using EffectMaker = BaseAutomationUI* (*)(Layer* layer, int index);
    std::array<EffectMaker, 16> effect{};
    // A layer's blending options.
    using LayerMaker = BaseAutomationUI* (*)(Layer* layer);
    LayerMaker blending = nullptr;
    // A shapes layer's fill and stroke (ShapesLayer::CreateUI).
    LayerMaker shapes = nullptr;
    // A text-on-path layer's fill and stroke, a smart object's link and commands.
    LayerMaker textOnPath = nullptr;
    LayerMaker smartObject = nullptr;
};

// The process-wide table; fill it at start-up on the GUI thread.
PanelFactories& panelFactories();

// The panel of the effect at index of layer, from the effect's CreateUI
// (the caller owns it); null when there is no such effect or no panel for
// its kind.
BaseAutomationUI* createEffectPanel(Layer* layer, int index);
// The blending-options panel of layer (its combiner, channels and blend-if
// ranges), also for a layer without a combiner; LayerCombiner::CreateUI
// hands out this one. Null without a maker.
BaseAutomationUI* createBlendingPanel(Layer* layer);

} // namespace Orvik::Document
