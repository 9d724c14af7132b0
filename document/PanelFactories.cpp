#include "document/PanelFactories.h"

#include "document/Layer.h"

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

} // namespace Orvik::Document
