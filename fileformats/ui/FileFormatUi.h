#pragma once

namespace Orvik::Document::FileFormat {

// Fills the format layer's hook table with the option pages and the open
// and save dialogs. The executable's main calls it at start-up.
void registerFileFormatUi();

} // namespace Orvik::Document::FileFormat
