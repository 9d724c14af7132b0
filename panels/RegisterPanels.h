#pragma once

namespace Orvik::Document {

// Fills the document model's panel table with this library's panels. The
// executable's main calls it beside registerApplicationHooks; tests too.
void registerPanelFactories();

} // namespace Orvik::Document
