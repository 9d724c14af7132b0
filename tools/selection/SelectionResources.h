#pragma once
// The selection tools' own cursor under ":/cursors/". A static library's
// resources register only when named: the tools call this before loading it.

namespace Orvik {

void selectionResources();

} // namespace Orvik
