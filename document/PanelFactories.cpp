#include "document/PanelFactories.h"

namespace Orvik::Document {

PanelFactories& panelFactories()
{
    static PanelFactories table;
    return table;
}

} // namespace Orvik::Document
