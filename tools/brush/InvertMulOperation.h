#pragma once
// The Erase opacity Brush's own per-tile operation: the stroke-start mask
// times the complement of the coverage scaled by the brush strength,
// k = 65535 - floor(coverage * strength / 255), result = k * mask / 65535.
// Arguments: destination and mask of one type T (-1, -2 or -3) and the
// 16-bit coverage. Its constant checks settle zero masks, zero coverage
// and full coverage at full strength without touching elements.

#include "processing/BaseDataProcessing.h"

#include <cstdint>

namespace Orvik {

template <int T, int C> class DataProcessing_invert_mul;

// The instance for a mask element type, or none for other types.
DataStorage::ProcessingPtr createBrushInvertMul(int maskType, std::uint8_t strength);

} // namespace Orvik
