#pragma once

namespace Orvik::Style {

// Registers the style bundle (":/Styles/", ":/cursors/") with Qt's resource
// system; static libraries do not do that by themselves. Idempotent; returns 1.
int registerStyleBundle();
// Unregisters it again. Returns 1.
int unregisterStyleBundle();
// Adds the embedded Roboto Regular and Medium to the application's fonts
// (once, and only when a GUI application exists). Returns how many were added.
int registerStyleFonts();

} // namespace Orvik::Style
