#pragma once
// For XForm.cpp only: pixel routines for the precalculated grids of the
// common shapes, with the grid's interpolation inline.

#include "color/GridInterpInline.h"
#include "color/XForm.h"

#include <vector>

namespace Orvik::CMM {

struct ByteLink {
    // Each byte's axis as its low node and sort key.
    struct Axis {
        std::uint64_t key;
        std::int32_t lo;
    };
    Axis axes[3][256];
    int outputs = 0; // 3 or 4
    // With three outputs, the grid's nodes and one spare sample, so that
    // every node reads as one 8-byte load.
    std::vector<std::uint16_t> table;
};

// The routine for a tetrahedral grid of 3 inputs (with or without input
// curves and nothing else), or null for any other grid.
PixelFn fastLinkPixelFn(const cLUT& link);

// Each input byte's grid axis (its input curve applied), for convertBytes;
// null unless the grid has a fast routine of 3 or 4 outputs.
std::shared_ptr<const ByteLink> makeByteLink(const cLUT& link);

} // namespace Orvik::CMM
