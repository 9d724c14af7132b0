#include "panels/RegisterPanels.h"

#include "document/LayerBlending.h"
#include "document/PanelFactories.h"
#include "panels/adjustments/ExposureUI.h"
#include "panels/effects/EffectPanel.h"

namespace Orvik::Document {

void registerPanelFactories()
{
    PanelFactories& table = panelFactories();
    table.adjustment[Adjustment::TypeExposure] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new ExposureUI(layer);
    };
    registerEffectPanels();
}

} // namespace Orvik::Document
