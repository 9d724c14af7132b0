#pragma once
// For GridInterp.cpp and XFormPixel.cpp only: runs of a tetrahedral 3-input grid in AVX2,
// eight evaluations side by side, the same bytes as the SSE2 and scalar
// forms of GridInterpInline.h. Call only where Simd::avx2Available().

#include "color/GridInterp.h"

#include <cstdint>

namespace Orvik::CMM::GridDetail {

// The whole blocks of eight among n evaluations (inputs and outputs packed,
// grids of 3 or 4 outputs; none for other counts); returns how many it did.
int tetrahedralRunAvx2(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table,
                       int n);

} // namespace Orvik::CMM::GridDetail
