#pragma once
// The view library's built-in resources (the tools' cursors under
// ":/cursors/"). A static library's resources register only when named:
// the tools call this before loading a cursor.

namespace Orvik::DataView {

void initViewResources();

} // namespace Orvik::DataView
