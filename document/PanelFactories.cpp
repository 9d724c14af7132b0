#include "document/PanelFactories.h"

#include "document/Layer.h"
#include "document/LayerKinds.h"
#include "document/layers/TextOnPathLayer.h"

namespace Orvik::Document {

PanelFactories& panelFactories()
{
    static PanelFactories table;
    return table;
}

BaseAutomationUI* createEffectPanel(Layer* layer, int index)
{
    if (!layer || index < 0 || index >= int(layer->GetEffects().size()))
        return nullptr;
    const LayerEffect::ptr_t& effect = layer->GetEffects()[std::size_t(index)];
    return effect ? effect->CreateUI(layer, index) : nullptr;
}

BaseAutomationUI* createBlendingPanel(Layer* layer)
{
    return layer && panelFactories().blending ? panelFactories().blending(layer) : nullptr;
}

BaseAutomationUI* TextOnPathLayer::CreateUI()
{
    return panelFactories().textOnPath ? panelFactories().textOnPath(this) : nullptr;
}

BaseAutomationUI* SmartObjectLayer::CreateUI()
{
    return panelFactories().smartObject ? panelFactories().smartObject(this) : nullptr;
}

} // namespace Orvik::Document
