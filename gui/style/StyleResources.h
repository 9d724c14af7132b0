#pragma once

namespace Orvik::Style {

// Registers the style bundle (":/Styles/", ":/cursors/") with Qt's resource
// system; static libraries do not do that by themselves. Idempotent; returns 1.
int registerStyleBundle();
// Unregisters it again. Returns 1.
int unregisterStyleBundle();

} // namespace Orvik::Style
