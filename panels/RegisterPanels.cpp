#include "panels/RegisterPanels.h"

#include "document/LayerBlending.h"
#include "document/PanelFactories.h"
#include "panels/adjustments/Adj_CurvesUI.h"
#include "panels/adjustments/Adj_LevelsUI.h"
#include "panels/adjustments/ExposureUI.h"

namespace Orvik::Document {

void registerPanelFactories()
{
    PanelFactories& table = panelFactories();
    table.adjustment[Adjustment::TypeExposure] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new ExposureUI(layer);
    };
    table.adjustment[Adjustment::TypeLevels] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_LevelsUI(layer);
    };
    table.adjustment[Adjustment::TypeCurves] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_CurvesUI(layer);
    };
}

} // namespace Orvik::Document
