// The SSE2 multiply kernels with float results.

#include "processing/simd/BlendModeMultiply.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(MultiplyLanes, float)

} // namespace Orvik::DataStorage::Simd
