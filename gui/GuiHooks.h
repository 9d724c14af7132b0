#pragma once

namespace Orvik::GUI {

// Hands the application object (app/) the widget library's message box, its
// resources and the visual styles. main calls it before constructing the
// OrvikApplication.
void registerApplicationHooks();

} // namespace Orvik::GUI
