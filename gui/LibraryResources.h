#pragma once

namespace Orvik::GUI {

// Registers the widget library's built-in resources with Qt's resource
// system: the library's and the toolkit's translations under
// ":/translate/Translations/" and the style bundle (":/Styles/",
// ":/cursors/"). Returns 1. Idempotent.
int initLibraryResources();
// Unregisters them again. Returns 1.
int cleanupLibraryResources();

} // namespace Orvik::GUI
