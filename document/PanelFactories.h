#pragma once
// The property panels as the document model reaches them: a table of
// makers filled by the panel library (registerPanelFactories), so that an
// object's CreateUI can hand out its panel without this layer knowing any
// widget. An unfilled entry makes no panel.

#include <array>

namespace Orvik::Document {

class AdjustLayer;
class BaseAutomationUI;

struct PanelFactories {
    using AdjustmentMaker = BaseAutomationUI* (*)(AdjustLayer* layer);
    // By adjustment type id (Adjustment::Type).
    std::array<AdjustmentMaker, 16> adjustment{};
};

// The process-wide table; fill it at start-up on the GUI thread.
PanelFactories& panelFactories();

} // namespace Orvik::Document
