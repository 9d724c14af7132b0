// The SSE2 hard-light kernels with 8-bit results.

#include "processing/simd/BlendModeHardLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(HardLightLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
