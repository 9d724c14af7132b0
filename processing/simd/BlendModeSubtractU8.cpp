// The SSE2 subtract kernels with 8-bit results.

#include "processing/simd/BlendModeSubtract.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(SubtractLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
