// The SSE2 subtract kernels with float results.

#include "processing/simd/BlendModeSubtract.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(SubtractLanes, float)

} // namespace Orvik::DataStorage::Simd
