#pragma once
// The Keep and Drop lists of the data holder and the recovery colour, put
// into the Magic Brush model's colour scale: 8-bit red, green and blue, or
// (L, a + 128, b + 128) in Lab mode.

#include "tools/brush/MagicModel.h"

#include <QList>

#include <array>
#include <cstdint>
#include <vector>

class QColor;

namespace Orvik {

struct MarkColor;

std::array<float, 3> magicScaleColour(const QColor& colour, bool useLab);
std::vector<MagicColour> magicColours(const QList<MarkColor>& list, bool useLab);
// The recovery colour (32-bit ARGB) as an opaque colour; false when its
// alpha byte is 0 (no recovery colour).
bool magicRecoveryColour(std::uint32_t argb, bool useLab, std::array<float, 3>& out);

} // namespace Orvik
