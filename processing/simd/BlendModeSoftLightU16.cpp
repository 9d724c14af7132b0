// The SSE2 soft-light kernels with 16-bit results.

#include "processing/simd/BlendModeSoftLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(SoftLightLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
