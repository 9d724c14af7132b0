/*
 * Links each adjustment type to the panel that edits it. One table, reached through
 * panelFactories(), receives a factory function per type; calling an entry builds a new panel for
 * the layer passed in. The lambdas capture nothing, so no adjustment panel is built while the
 * table is being filled. Effect panels and the LUT editor come from their own registration calls
 * at the end, so one call to registerPanelFactories() sets up all of them.
 */
#include "panels/RegisterPanels.h"

#include "document/LayerBlending.h"
#include "document/PanelFactories.h"
#include "panels/adjustments/Adj_CurvesUI.h"
#include "panels/adjustments/Adj_LevelsUI.h"
#include "panels/adjustments/ExposureUI.h"
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/Adj_VibranceSaturationUI.h"
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/GradientMapSolidUI.h"
#include "panels/adjustments/PhotoFilterUI.h"
#include "panels/adjustments/SelectiveColorUI.h"
#include "panels/effects/EffectPanel.h"
#include "panels/lut/Adj_LUT3D_UI.h"
#include "panels/lut/Adj_LUTedit_UI.h"

namespace Orvik::Document {

// Fills the adjustment entries by plain assignment, so a second call puts equal factories in the
// same places. A type that is not assigned here keeps whatever the table held before.
void registerPanelFactories()
{
    // Must stay a reference: a copy would be filled and then lost on return.
    PanelFactories& table = panelFactories();
    // The return type is spelled out so that the lambdas share one signature although each creates
    // a different class. The caller receives a raw pointer from new, and no parent widget is given
    // here.
    table.adjustment[Adjustment::TypeExposure] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new ExposureUI(layer);
    };
    table.adjustment[Adjustment::TypeLevels] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_LevelsUI(layer);
    };
    table.adjustment[Adjustment::TypeCurves] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_CurvesUI(layer);
    };
    table.adjustment[Adjustment::TypeBrightnessContrast] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_BrightnessContrastUI(layer);
    };
    table.adjustment[Adjustment::TypeVibranceSaturation] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_VibranceSaturationUI(layer);
    };
    table.adjustment[Adjustment::TypeHueSaturation] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_HueSaturationUI(layer);
    };
    table.adjustment[Adjustment::TypeThreshold] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_ThresholdUI(layer);
    };
    table.adjustment[Adjustment::TypePosterize] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_PosterizeUI(layer);
    };
    table.adjustment[Adjustment::TypeBlackAndWhite] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_BlackAndWhiteUI(layer);
    };
    table.adjustment[Adjustment::TypePhotoFilter] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new PhotoFilterUI(layer);
    };
    table.adjustment[Adjustment::TypeColorBalance] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new ColorBalanceUI(layer);
    };
    table.adjustment[Adjustment::TypeGradientMapNoise] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new GradientMapNoiseUI(layer);
    };
    table.adjustment[Adjustment::TypeGradientMapSolid] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new GradientMapSolidUI(layer);
    };
    table.adjustment[Adjustment::TypeSelectiveColor] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new SelectiveColorUI(layer);
    };
    table.adjustment[Adjustment::TypeLUT3D] = [](AdjustLayer* layer) -> BaseAutomationUI* {
        return new Adj_LUT3D_UI(layer);
    };
    registerEffectPanels();
    registerLutEditor();
}

} // namespace Orvik::Document
