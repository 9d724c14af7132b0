#pragma once

namespace Orvik::GUI {

// Registers the pictures of the roll-up panels and dock lines (under the
// style folder every style falls back to, and ":/cursors/"). Safe to call
// again; the widgets that show them call it when they are made.
void ensureWidgetPictures();

} // namespace Orvik::GUI
