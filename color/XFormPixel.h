#pragma once
// For XForm.cpp only: pixel routines for the precalculated grids of the
// common shapes, with the grid's interpolation inline.

#include "color/XForm.h"

namespace Orvik::CMM {

// The routine for a tetrahedral grid of 3 inputs (with or without input
// curves and nothing else), or null for any other grid.
PixelFn fastLinkPixelFn(const cLUT& link);

} // namespace Orvik::CMM
