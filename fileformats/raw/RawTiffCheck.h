#pragma once
// A look at a TIFF-structured raw file before LibRaw parses it, for the one
// malformed layout known to end the process inside LibRaw 0.20.

#include <QByteArray>

namespace Orvik::Document::FileFormat {

// Whether a directory (the main chain, SubIFDs or the Exif directory) holds
// a 36-value CFAPattern that no 6 x 6 CFARepeatPatternDim before it in the
// same directory explains. TIFF/EP makes a pattern's count the product of
// its dimensions, so such a file is malformed; LibRaw 0.20 crashes on it.
// Files that are not TIFF-structured answer false.
bool cfaPatternWithoutItsDimensions(const QByteArray& bytes);

} // namespace Orvik::Document::FileFormat
