#pragma once
// For XForm.cpp only: pixel routines for the precalculated grids of the
// common shapes, with the grid's interpolation inline.

#include "color/GridInterpInline.h"
#include "color/XForm.h"

namespace Orvik::CMM {

struct ByteLink {
    GridDetail::Axis axes[3][256];
    int outputs = 0; // 3 or 4
};

// The routine for a tetrahedral grid of 3 inputs (with or without input
// curves and nothing else), or null for any other grid.
PixelFn fastLinkPixelFn(const cLUT& link);

// 8-bit pixels through such a grid: each input byte's grid axis (its input
// curve applied) is looked up instead of computed, with the bytes of the
// unpack, pixelFn, pack chain. Null unless the grid has a fast routine and
// the input is 8-bit RGB in plain order.
std::shared_ptr<const ByteLink> makeByteLink(const cLUT& link, std::uint32_t inputFormat);
// False (nothing written) unless the output is 8-bit in plain order with the
// grid's outputs as its channels; src and dst may be the same buffer when the
// output pixel is no wider than the input pixel.
bool convertBytes(const ByteLink& link, const cLUT& grid, std::uint32_t inputFormat, std::uint32_t outputFormat,
                  const void* src, void* dst, int n);

} // namespace Orvik::CMM
