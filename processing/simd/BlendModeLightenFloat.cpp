// The SSE2 lighten kernels with float results.

#include "processing/simd/BlendModeLighten.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(LightenLanes, float)

} // namespace Orvik::DataStorage::Simd
