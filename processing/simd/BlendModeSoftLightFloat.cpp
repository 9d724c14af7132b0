// The SSE2 soft-light kernels with float results.

#include "processing/simd/BlendModeSoftLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(SoftLightLanes, float)

} // namespace Orvik::DataStorage::Simd
