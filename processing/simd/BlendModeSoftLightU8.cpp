// The SSE2 soft-light kernels with 8-bit results.

#include "processing/simd/BlendModeSoftLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(SoftLightLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
