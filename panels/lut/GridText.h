#pragma once
// The node grid as the text a LUT description keeps: a compact JSON object
// with the colour model's name, the grid size and every node's offsets. The
// numbered keys keep the members in their order, since the writer sorts keys.

#include "panels/lut/PolarLattice.h"

#include <QString>

namespace Orvik::LutGrid {

// The display and storage name of a colour model code 1..7; empty otherwise.
QString colorModelName(int model);
// The code of a name (case-sensitive); 0 when it names none.
int colorModelByName(const QString& name);

// Empty for a model without a name or a grid without sectors or circles.
QString makeGridText(int model, const Grid& grid);

// Statuses of parseGridText; on any but Ok the outputs keep their values.
enum GridTextStatus {
    GridTextOk = 0,
    GridTextEmpty = 1,
    GridTextNotObject = 2,
    GridTextKeyMissing = 3,
    GridTextBadModel = 4,
    GridTextSizeNotObject = 5,
    GridTextSizeRange = 6,
    GridTextNotSquare = 7,
    GridTextCountMismatch = 8,
    GridTextValueRange = 9,
};
int parseGridText(const QString& text, int& model, Grid& grid);

} // namespace Orvik::LutGrid
