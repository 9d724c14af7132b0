// The SSE2 hard-light kernels with float results.

#include "processing/simd/BlendModeHardLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(HardLightLanes, float)

} // namespace Orvik::DataStorage::Simd
