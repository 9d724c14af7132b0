// The SSE2 colour dodge kernels with float results.

#include "processing/simd/BlendModeColorDodge.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ColorDodgeLanes, float)

} // namespace Orvik::DataStorage::Simd
